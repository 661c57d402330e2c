/*
 * Declares the list-choice dialog, whose result is kept in two fields set by accept and reject.
 */
#pragma once

#include "core/Indexliste.h"

#include <QDialog>

#include <memory>

namespace Ui {
class ListenWahlForm;
}

namespace katalox {

// LISTEN_WAHL: the kind of index list, "Autoren" (1051) selected at first.
class ListenWahlDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListenWahlDialog(QWidget* parent);
    ~ListenWahlDialog() override;

    bool cancelled() const { return m_cancelled; }
    Listenart listenart() const { return m_listenart; }

    void accept() override;
    void reject() override;

private:
    std::unique_ptr<Ui::ListenWahlForm> m_ui;
    Listenart m_listenart = Listenart::Autoren;
    // It starts true, so the dialog reads as cancelled until accept runs.
    bool m_cancelled = true;
};

} // namespace katalox
