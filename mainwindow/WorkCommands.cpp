/*
 * Carries out the three work commands on the host's current work and catalogue. anlegen clears the
 * form for a new entry. einfuegen reads the form, checks the year and the required fields, and
 * then does one of three things: it stores a new work with a freshly assigned call number, stores
 * changes to a work, or moves the work to another shelf with a new number when the chosen shelf
 * differs. loeschen deletes after a confirmation. Each newly issued number goes into the host's
 * newSignatures list for label printing, and the host is refreshed through showWork, showStatus
 * and updateCommands.
 */
#include "mainwindow/WorkCommands.h"

#include "core/InputRules.h"
#include "core/Signatur.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandTexts.h"
#include "mainwindow/Commands.h"
#include "widgets/MessageBox.h"

namespace katalox {
namespace {

// The check comes before a number is assigned, so a full or missing catalogue uses up no running
// number.
bool catalogueCanTakeAWork(const Catalogue& catalogue) {
    return catalogue.exists() && catalogue.cataloguePosition().count < Catalogue::kMaxWorks;
}

} // namespace

// The record is cleared and shown first, then marked as new, so that the next store adds a work
// instead of replacing the one shown before.
void WorkCommands::anlegen() {
    m_host.currentWork().clear();
    m_host.showWork();
    m_host.library().catalogue.markNewWork();
    m_host.focusControl(control::Autoren);
    m_host.updateCommands();
    m_host.showStatus(Status::Ok);
}

void WorkCommands::einfuegen() {
    Library& library = m_host.library();
    WorkRecord& work = m_host.currentWork();
    QWidget* owner = m_host.ownerWidget();

    // The form is read first, so the year check sees what was typed and not the stored record.
    m_host.readWork();
    if (!isYearInRange(fieldText(work, WorkField::Jahr))) {
        showMessage(owner,
                    QStringLiteral("Das eingegebene Jahr liegt außerhalb des erlaubten ") +
                        QStringLiteral("Bereiches von ") + QString::number(kYearMin) +
                        QStringLiteral(" bis ") + QString::number(kYearMax) + QStringLiteral("!"),
                    kAchtung, MessageIcon::Stop);
        m_host.focusControl(control::Jahr);
        return;
    }
    // The shelf is taken before the fields are rewritten, because showWork refills the combobox
    // and may select another shelf.
    const std::string shelf = m_host.selectedShelfName();

    // Trimming, then showing and reading back, makes the record hold exactly what the edits now
    // show. The required-field check and the stored work therefore agree with the screen.
    trimTextFields(work);
    m_host.showWork();
    m_host.readWork();

    if (!missingFields(work).empty()) {
        showMessage(owner,
                    QStringLiteral("Im neuen Werk fehlen zwingend einzugebende Daten! Ergänzen Sie "
                                   "diese und fügen Sie das Werk neuerlich ein!"),
                    kAchtung, MessageIcon::Stop);
        m_host.showStatus(Status::MissingData);
        m_host.focusControl(control::Autoren);
        return;
    }

    // Used when assignSignatur finds no number left, that is, the shelf's running number has
    // reached kMaxRunningNumber.
    const auto refuseNumbersUsedUp = [&] {
        showMessage(owner,
                    QStringLiteral("Auf dem Regal ") + messageText(shelf) +
                        QStringLiteral(" können keine weiteren Signaturen vergeben werden, denn "
                                       "seine laufende Nummer hat den Höchstwert ") +
                        QString::number(kMaxRunningNumber) +
                        QStringLiteral(" erreicht! Bitte wählen Sie ein anderes Regal."),
                    kAchtung, MessageIcon::Stop);
        m_host.focusControl(control::Autoren);
    };
    // A full catalogue takes no work: no number is used, no label listed and
    // the library stays unmodified. The status text stays visible.
    const auto refuseFull = [&] {
        m_host.showStatus(library.catalogue.exists() ? Status::WorksFull : Status::NoLibrary);
        m_host.focusControl(control::Autoren);
    };

    // A call number with no letter or digit counts as empty: the work has never been stored and
    // gets its first number.
    if (!hasLetterOrDigit(fieldText(work, WorkField::Signatur))) {
        // A new work.
        if (!catalogueCanTakeAWork(library.catalogue))
            return refuseFull();
        // assignSignatur writes the new number into the work and also returns it for the label
        // list.
        const std::optional<std::string> signatur = assignSignatur(work, shelf, library.shelves);
        if (!signatur)
            return refuseNumbersUsedUp();
        // A work that has just received its first call number never replaces
        // the work shown before.
        library.catalogue.markNewWork();
        m_host.showStatus(library.catalogue.storeWork(work));
        m_host.setModified(true);
        m_host.newSignatures().insert(*signatur);
        // The combobox shows the stored work's shelf again (rewriting the
        // fields selected the first one), so that a second "&Einfügen" of
        // changes does not take it for a move to that shelf.
        m_host.fillShelfField();
    } else {
        // For a stored work, the code of the chosen shelf is compared with the code inside its
        // call number. If they are equal, this is a plain update on the same shelf.
        const ShelfList::ShelfCode chosen = library.shelves.takeShelfCode(shelf);
        const std::string_view current = fieldText(work, WorkField::Signatur);
        // Byte for byte: a code differing in letter case is another shelf.
        if (chosen.code == shelfCodeOf(current)) {
            m_host.showStatus(library.catalogue.storeWork(work));
        } else if (showMessage(owner,
                               QStringLiteral("Das Regal des Werkes wurde geändert!") +
                                   QStringLiteral(" Möchten Sie tatsächlich das Werk auf ein "
                                                  "anderes Regal ") +
                                   QStringLiteral("verlegen?"),
                               QStringLiteral("ACHTUNG "), MessageIcon::Question,
                               MessageButtons::YesNo) == MessageAnswer::Yes) {
            if (!catalogueCanTakeAWork(library.catalogue))
                return refuseFull();
            const std::string oldSignatur(current);
            // The new number is assigned to a copy. If the shelf has no numbers left, the shown
            // work keeps its old call number untouched.
            WorkRecord moved = work;
            const std::optional<std::string> signatur =
                assignSignatur(moved, shelf, library.shelves);
            if (!signatur)
                return refuseNumbersUsedUp();
            // The selection follows the new shelf, so the fillShelfField inside showWork shows it.
            m_host.shelfSelection() = shelf;
            work = moved;
            m_host.showStatus(library.catalogue.storeWork(work));
            m_host.setModified(true);
            // Only the new number is listed for a label; the old number is named in the message
            // that follows.
            m_host.newSignatures().insert(*signatur);
            showMessage(owner,
                        QStringLiteral("Vergessen Sie bitte nicht, die Signatur ") +
                            messageText(oldSignatur) +
                            QStringLiteral(" vom Buch zu entfernen und das Buch ") +
                            QStringLiteral("mit der neue Signatur ") + messageText(*signatur) +
                            QStringLiteral(" zu versehen!"),
                        kAchtung, MessageIcon::Information);
            m_host.showWork();
        }
        m_host.setModified(true);
    }
    m_host.updateCommands();
    m_host.focusControl(control::Autoren);
}

void WorkCommands::loeschen() {
    WorkRecord& work = m_host.currentWork();
    QWidget* owner = m_host.ownerWidget();
    // Both messages name the work by this text of its call number.
    const QString signatur = messageText(fieldText(work, WorkField::Signatur));
    if (showMessage(owner,
                    QStringLiteral("Soll das aktuelle Werk mit der Signatur ") + signatur +
                        QStringLiteral(" tatsächlich aus der Bibliothek ") + m_host.libraryTitle() +
                        QStringLiteral(" gelöscht werden?"),
                    QStringLiteral("Löschen"), MessageIcon::Question,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    showMessage(owner,
                QStringLiteral("Vergessen Sie bitte nicht, die Buch-Etikette mit der Signatur ") +
                    signatur + QStringLiteral(" vom betreffenden Buch zu entfernen!"),
                kAchtung, MessageIcon::Information);
    // The status of the delete is shown first, then the form shows the work as deleteCurrentWork
    // left it.
    m_host.showStatus(m_host.library().catalogue.deleteCurrentWork(work));
    m_host.showWork();
    m_host.updateCommands();
    m_host.setModified(true);
}

} // namespace katalox
