// The works file named at start (katalox FILE.KXB, as the desktop entry
// passes it) is opened through the program's own open routine.

#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/MainWindow.h"
#include "tests/mainwindow/MessageScript.h"

#include "platform/FieldEdit.h"
#include "storage/FileSystem.h"
#include "storage/LibraryFiles.h"
#include "tests/support/FilledLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// Writes a library with two works on the shelf Romane to worksFile and the
// shelves file beside it.
void writeLibrary(const QString& worksFile) {
    Library lib;
    // Two works, Mann and Fontane, both on the shelf Romane.
    ASSERT_TRUE(fillLibrary(lib, {makeShelf("Romane", "RO")},
                            {{WorkField::Autoren, WorkColumn::shelf()},
                             {{"Mann, Thomas", "Romane"}, {"Fontane, Theodor", "Romane"}},
                             {{WorkField::Titel, "Titel"}, {WorkField::Jahr, "1901"}}}));
    // encodeName gives the local 8-bit file name the POSIX file system takes.
    const std::string works = QFile::encodeName(worksFile).toStdString();
    PosixFileSystem files;
    // The shelves file is named from the works file name, so opening the works file finds both.
    ASSERT_TRUE(saveLibraryFiles(lib, works, shelvesFileNameFor(works), files).ok);
}

} // namespace

TEST(StartArgument, OpensTheLibraryGivenAtStartAlsoByARelativeName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeLibrary(dir.filePath(QStringLiteral("KUNST.KXB")));
    // The working folder is switched only around openLibraryFile so the relative name resolves
    // inside dir, then restored for later tests.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    MainWindow window;
    window.show();
    window.openLibraryFile(QStringLiteral("KUNST.KXB"));
    QDir::setCurrent(before);

    // Stored as the absolute path although opened by a relative name.
    EXPECT_EQ(window.worksFileName(), dir.filePath(QStringLiteral("KUNST.KXB")))
        << "kept with its folder, so saving writes it there";
    EXPECT_EQ(window.libraryTitle(), "KUNST.KXB");
    EXPECT_EQ(window.library().catalogue.cataloguePosition().count, 2);
    EXPECT_EQ(window.fieldEdit(900)->text(), "Fontane, Theodor");
    EXPECT_EQ(window.commands().state(), CommandState::Works);
}

TEST(StartArgument, FileThatCannotBeReadGetsTheOpenFailureMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("muell.kxb"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kein Katalog");
    file.close();
    MainWindow window;
    window.show();
    {
        ScriptedMessageBoxes boxes;
        // The message shows the file name in capitals although the file is muell.kxb.
        expectStop(boxes, QStringLiteral("Die Bibliothek MUELL.KXB konnte nicht geöffnet werden!"),
                   QStringLiteral("FEHLER"));
        window.openLibraryFile(bad);
    }
    // A failed open leaves no catalogue and the commands stay in the start state.
    EXPECT_FALSE(window.library().catalogue.exists());
    EXPECT_EQ(window.commands().state(), CommandState::Start);

    ScriptedMessageBoxes boxes;
    expectStop(boxes, QStringLiteral("Die Bibliothek FEHLT.KXB konnte nicht geöffnet werden!"),
               QStringLiteral("FEHLER"));
    // A missing file gets the same message as one whose contents cannot be read.
    window.openLibraryFile(dir.filePath(QStringLiteral("FEHLT.KXB")));
}
