#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class GeheZuForm;
}

namespace katalox {

// GEHEZU: asks for a call number in the picture "&&-####". An incomplete text
// is accepted; Cancel leaves the text empty.
class GeheZuDialog : public QDialog {
    Q_OBJECT
public:
    explicit GeheZuDialog(QWidget* parent);
    ~GeheZuDialog() override;

    const std::string& signatur() const { return m_signatur; }

    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui::GeheZuForm> m_ui;
    std::string m_signatur;
};

} // namespace katalox
