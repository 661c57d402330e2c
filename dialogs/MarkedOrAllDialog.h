#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class SuchDruckWahlForm;
class ListenRegalWahlForm;
} // namespace Ui

class QRadioButton;

namespace katalox {

// The two print choices of a list: the marked line or all of them.
// SUCH_DRUCK_WAHL offers "Markiertes Werk" (20420) and "Alle gefunden Werke"
// (20421), LISTEN_REGAL_WAHL "Markiertes Regal" (10570) and "Alle Regale"
// (10580). The marked one is selected when the dialog opens.
class MarkedOrAllDialog : public QDialog {
    Q_OBJECT
public:
    enum class Form { SuchDruckWahl, ListenRegalWahl };
    // Cancel leaves Nothing.
    enum class Choice { Nothing = 0, All = 1, Marked = 2 };

    MarkedOrAllDialog(Form form, QWidget* parent);
    ~MarkedOrAllDialog() override;

    Choice choice() const { return m_choice; }

    void accept() override;

private:
    std::unique_ptr<Ui::SuchDruckWahlForm> m_suchForm;
    std::unique_ptr<Ui::ListenRegalWahlForm> m_listenForm;
    QRadioButton* m_marked = nullptr;
    QRadioButton* m_all = nullptr;
    Choice m_choice = Choice::Nothing;
};

} // namespace katalox
