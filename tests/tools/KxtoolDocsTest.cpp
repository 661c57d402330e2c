// The manual page and the bash completion follow the command table.
#include "tools/kxtool/Command.h"
#include "tools/kxtool/CommandLine.h"

#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using katalox::testing::readBytes;
using katalox::testing::writeBytes;

namespace {

// KATALOX_SOURCE_DIR is a macro naming the source tree, so the tests read the man page and
// completion script from there rather than any installed copies.
const std::string kSource = KATALOX_SOURCE_DIR;
const std::string kManPage = kSource + "/resources/man/kxtool.1";
const std::string kCompletion = kSource + "/resources/completion/kxtool";

// Runs a shell command; its exit status, stdout and stderr.
struct Shell {
    int status;
    std::string out, err;
};

// Output goes to files in tmp and is read back afterwards, which keeps output of any size without
// pipes. std::system runs the command through /bin/sh, so callers quote paths themselves.
Shell shell(const std::string& command, const katalox::testing::TempDir& tmp) {
    const std::string out = tmp.file("sh.out"), err = tmp.file("sh.err");
    const int status = std::system((command + " > " + out + " 2> " + err).c_str());
    // A command ended by a signal reports -1 in place of an exit status.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out), readBytes(err)};
}

// Wraps the text in single quotes and turns each inner quote into '\'' (close, escaped quote,
// reopen). For example, it's becomes 'it'\''s', which the shell passes on as one word.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The completion replies become a set, so their order and any duplicates do not affect the
// comparisons.
std::set<std::string> wordsOf(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.insert(w);
    return words;
}

} // namespace

// Each command must open a .BI line with its name followed by a blank. Each option must appear
// with its hyphens escaped as roff writes them.
TEST(KxtoolManual, NamesEveryCommandAndOption) {
    const std::string page = readBytes(kManPage);
    ASSERT_FALSE(page.empty());
    for (const kxtool::Command* command : kxtool::commands()) {
        const std::string name(command->name);
        EXPECT_NE(page.find(".BI \"" + name + " "), std::string::npos) << name;
        for (const kxtool::Option& o : command->options)
            EXPECT_NE(page.find("\\-\\-" + std::string(o.name)), std::string::npos)
                << name << " --" << o.name;
    }
    for (const char* section : {".SH \"EXIT STATUS\"", ".SH FILES", ".SH EXAMPLES"})
        EXPECT_NE(page.find(section), std::string::npos) << section;
}

// Skipped where man or lexgrog is missing. man --warnings prints formatting warnings on stderr,
// which must stay empty, and lexgrog must find a NAME line of the form "kxtool - ...".
TEST(KxtoolManual, FormatsWithoutWarnings) {
    const katalox::testing::TempDir tmp{"kxtool-man"};
    if (shell("command -v man lexgrog", tmp).status != 0)
        GTEST_SKIP() << "man-db is not installed";
    const Shell man = shell("MANWIDTH=80 man --warnings -E UTF-8 -l " + kManPage, tmp);
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find("EXIT STATUS"), std::string::npos);
    const Shell lexgrog = shell("lexgrog " + kManPage, tmp);
    EXPECT_EQ(lexgrog.status, 0) << lexgrog.out << lexgrog.err;
    EXPECT_NE(lexgrog.out.find("\"kxtool - "), std::string::npos) << lexgrog.out;
}

// Completes the words typed so far (the last one being completed) in a folder
// holding a.KXB, b.kxb, c.csv, d.txt and the folder sub.
class KxtoolCompletion : public ::testing::Test {
protected:
    // Two library names differ only in the case of their extension, so the completion must match
    // .kxb written either way. The csv and txt files show which commands offer which kinds of
    // file.
    void SetUp() override {
        for (const char* name : {"a.KXB", "b.kxb", "c.csv", "d.txt"})
            writeBytes(m_tmp.path() / name, "");
        fs::create_directory(m_tmp.path() / "sub");
    }
    // Builds COMP_WORDS with the binary as word 0 and sets COMP_CWORD to the last index, then
    // calls _kxtool and prints COMPREPLY one entry per line. For {"dump", ""} the array holds the
    // binary, 'dump' and '', with COMP_CWORD=2. Bash runs inside m_tmp, so file names complete
    // relative to that folder.
    std::set<std::string> complete(std::vector<std::string> words) {
        words.insert(words.begin(), KXTOOL_BINARY);
        std::string array;
        for (const std::string& w : words)
            array += shellQuoted(w) + " ";
        const std::string script = "source " + shellQuoted(kCompletion) + " && COMP_WORDS=(" +
                                   array + ") && COMP_CWORD=" + std::to_string(words.size() - 1) +
                                   " && _kxtool && printf '%s\\n' \"${COMPREPLY[@]}\"";
        const Shell r =
            shell("cd " + shellQuoted(m_tmp.path().string()) + " && bash -c " + shellQuoted(script),
                  m_shellTmp);
        EXPECT_EQ(r.status, 0) << r.err;
        return wordsOf(r.out);
    }

    katalox::testing::TempDir m_tmp{"kxtool-completion"};
    // Kept apart from m_tmp so that the shell's sh.out and sh.err never appear among the offered
    // files.
    katalox::testing::TempDir m_shellTmp{"kxtool-completion-sh"};
};

TEST_F(KxtoolCompletion, OffersCommandsOptionsKindsAndFiles) {
    using Set = std::set<std::string>;
    std::set<std::string> commands;
    for (const kxtool::Command* command : kxtool::commands())
        commands.insert(std::string(command->name));
    Set first = commands;
    // Only the first word offers help and the global flags besides the commands; after help, only
    // the commands are offered.
    first.insert({"help", "--help", "--version"});
    EXPECT_EQ(complete({""}), first);
    EXPECT_EQ(complete({"help", ""}), commands);
    EXPECT_EQ(complete({"du"}), Set{"dump"});

    // Every command's own options, from its help.
    for (const kxtool::Command* command : kxtool::commands()) {
        Set options = {"--help", "--version"};
        for (const kxtool::Option& o : command->options)
            options.insert("--" + std::string(o.name));
        EXPECT_EQ(complete({std::string(command->name), "--"}), options) << command->name;
    }

    const Set libraries = {"a.KXB", "b.kxb", "sub"};
    EXPECT_EQ(complete({"dump", ""}), libraries);
    // Bash splits "--encoding=w" at the equals sign, so "=" arrives as a word of its own and the
    // value is completed after it.
    EXPECT_EQ(complete({"dump", "--encoding", ""}), (Set{"utf-8", "windows-1252"}));
    EXPECT_EQ(complete({"dump", "--encoding", "=", "w"}), Set{"windows-1252"});
    EXPECT_EQ(complete({"dump", "--encoding", "="}), (Set{"utf-8", "windows-1252"}));
    // gen's first argument is a count, so nothing is offered until the count has been given.
    EXPECT_EQ(complete({"gen", ""}), Set{});
    EXPECT_EQ(complete({"gen", "5", ""}), libraries);
    EXPECT_EQ(complete({"gen", "--seed", "5", "7", ""}), libraries);
    EXPECT_EQ(complete({"import", ""}), (Set{"c.csv", "sub"}));
    EXPECT_EQ(complete({"import", "--add", "c.csv", ""}), libraries);
    EXPECT_EQ(complete({"search", "--autor1", "x", ""}), libraries);
    // The value of --autor1 is free text; library files are offered only after it.
    EXPECT_EQ(complete({"search", "--autor1", ""}), Set{});
    // After "--" every word is an argument, so files are offered again.
    EXPECT_EQ(complete({"check", "--", ""}), libraries);
    EXPECT_EQ(complete({"nosuch", ""}), Set{});

    // The list kinds are the ones list takes.
    const Set kinds = complete({"list", "a.KXB", ""});
    // An exit status of 1 is the refusal of the empty a.KXB; the test takes it to mean that list
    // accepted the kind itself.
    EXPECT_EQ(kinds.size(), 6u);
    for (const std::string& kind : kinds) {
        const auto r =
            std::system((std::string(KXTOOL_BINARY) + " list " + (m_tmp.path() / "a.KXB").string() +
                         " " + kind + " > /dev/null 2>&1")
                            .c_str());
        EXPECT_EQ(WEXITSTATUS(r), 1) << kind << ": known, the empty file is refused";
    }
}
