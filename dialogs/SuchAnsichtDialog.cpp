/*
 * Shows one work read-only. Each field of the copied record is put into a line edit, converted
 * from Windows-1252. The shelf name is looked up through the shelf code of the work's call number,
 * and the remark goes into a multi-line field. Every line edit then gets the read-only look, and
 * only button1 closes the dialog.
 */
#include "dialogs/SuchAnsichtDialog.h"

#include "core/Signatur.h"
#include "platform/AppSetup.h"
#include "platform/MultiLineEdit.h"
#include "platform/Windows1252.h"
#include "ui_SUCH_ANSICHT.h"

namespace katalox {

namespace {

void showText(QLineEdit* edit, std::string_view text) {
    edit->setText(fromWindows1252(text));
    // Moves the cursor back to the start, so a text longer than the field shows its beginning
    // rather than its end.
    edit->setCursorPosition(0);
}

} // namespace

SuchAnsichtDialog::SuchAnsichtDialog(const WorkRecord& work, const ShelfList& shelves,
                                     QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SuchAnsichtForm>()), m_work(work) {
    m_ui->setupUi(this);
    const std::pair<QLineEdit*, WorkField> fields[] = {
        {m_ui->edit20471, WorkField::Autoren},     {m_ui->edit20472, WorkField::Titel},
        {m_ui->edit20473, WorkField::Herausgeber}, {m_ui->edit20474, WorkField::Verlag},
        {m_ui->edit20475, WorkField::Ort},         {m_ui->edit20479, WorkField::Jahr},
        {m_ui->edit20480, WorkField::Auflage},     {m_ui->edit20481, WorkField::Band},
        {m_ui->edit20482, WorkField::Seiten},      {m_ui->edit20476, WorkField::Signatur},
        {m_ui->edit20477, WorkField::Heftnummer},  {m_ui->edit20478, WorkField::Jahrgang},
        {m_ui->edit20484, WorkField::Schlagworte},
    };
    for (const auto& [edit, field] : fields)
        showText(edit, fieldText(m_work, field));
    // The shelf line is not a record field: the code is cut from the call number and looked up in
    // the shelf list.
    showText(m_ui->edit20483,
             shelves.shelfNameForCode(shelfCodeOf(fieldText(m_work, WorkField::Signatur))));
    m_ui->edit20485->setFieldText(fromWindows1252(fieldText(m_work, WorkField::Bemerkung)));
    // This covers every QLineEdit on the form, including the shelf line filled above. The
    // multi-line remark field gets the look separately on the next line.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        giveReadOnlyLook(*edit);
    giveReadOnlyLook(*m_ui->edit20485);
    connect(m_ui->button1, &QPushButton::clicked, this, &QDialog::accept);
}

SuchAnsichtDialog::~SuchAnsichtDialog() = default;

} // namespace katalox
