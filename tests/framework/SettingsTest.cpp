/*
 * Checks how settings are kept in settings.xml: what survives a flush and a new launch, what
 * happens to damaged or unreadable files, and how failures are reported. A test puts a file in the
 * harness's writable directory or sets values on the single Settings object, then drops and
 * remakes that object so that the file is read again. Results are judged by the values returned,
 * the lines passed to the log handler, and the files left in the directory. A file must be in
 * place before the relaunch that is to read it, and a settings pointer taken earlier is no longer
 * valid after one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "TestAssets.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

// Drops the settings object, so the next use reads the file again, as a new launch would.
Settings* relaunch() {
    // Values not flushed are lost here, which several tests rely on.
    Settings::destroyInstance();
    return Settings::getInstance();
}

TEST(Settings, EveryKindSurvivesAFlushAndARelaunch) {
    Harness h;
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 0x5a5a5a5a};
    // Numbers must come back exactly, not nearly, so the text in the file needs enough digits.
    // 1e-40f and 5e-324 lie below the normal range of their types, and 0.1 and 1/3 have no exact
    // binary form.
    const float floats[] = {0.0f, 0.1f, -3.5f, 1e-40f, FLT_MAX, 1.0f / 3};
    const double doubles[] = {0.0, 0.1, -1e300, 5e-324, 1.0 / 3};
    // Quotes, ampersands and angle brackets must be escaped in XML. A raw line break or tab in an
    // attribute is read back as a space, so those need escaping too. The rest try an empty text,
    // bytes outside ASCII and a text of 269 characters.
    const std::string texts[] = {"",
                                 "hello",
                                 "quote \" amp & lt < gt >",
                                 "line\nbreak\ttab",
                                 "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                                 std::string(268, 'Q') + "="};
    Settings* s = Settings::getInstance();
    for (size_t i = 0; i < std::size(ints); ++i) s->setInteger("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) s->setFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i)
        s->setDouble("d" + std::to_string(i), doubles[i]);
    for (size_t i = 0; i < std::size(texts); ++i) s->setString("s" + std::to_string(i), texts[i]);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(s->getFilePath(), h.writableDir() + "settings.xml");

    s = relaunch();
    // The defaults, 77 here and "x" for texts, match none of the stored values, so a lost entry
    // cannot pass for a kept one.
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(s->getInteger("i" + std::to_string(i), 77), ints[i]) << i;
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(s->getFloat("f" + std::to_string(i), 77), floats[i]) << i;
    for (size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_EQ(s->getDouble("d" + std::to_string(i), 77), doubles[i]) << i;
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(s->getString("s" + std::to_string(i), "x"), texts[i]) << i;
}

TEST(Settings, TheFileIsTheOwnersOnly) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("level", 3);
    ASSERT_TRUE(s->flush());
    // Every group and other bit; none may be set on the file.
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(s->getFilePath()).permissions() & others, fs::perms::none);
}

TEST(Settings, MissingKeysAndOtherKindsGiveTheDefault) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("level", 5);
    EXPECT_EQ(s->getInteger("none", 9), 9);
    // The key exists but holds an integer. Reading it as another kind gives the default and
    // converts nothing, so the float below is 2.5 and not 5.
    EXPECT_EQ(s->getString("level", "dflt"), "dflt");
    EXPECT_EQ(s->getFloat("level", 2.5f), 2.5f);
    EXPECT_TRUE(s->hasKey("level"));
    s->remove("level");
    EXPECT_EQ(s->getInteger("level", -3), -3);
}

TEST(Settings, OnlyFlushedValuesReachTheFile) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("a", 1);
    ASSERT_TRUE(s->flush());
    // Changed in memory only; the relaunch must bring back 1.
    s->setInteger("a", 2);
    s = relaunch();
    EXPECT_EQ(s->getInteger("a"), 1);
    // A flush leaves nothing but the file itself behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(h.writableDir()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"});
}

TEST(Settings, AFailedFlushLeavesTheOldFile) {
    Harness h;
    Settings* s = Settings::getInstance();
    s->setInteger("a", 1);
    ASSERT_TRUE(s->flush());
    // A directory under the temporary file's name makes the flush fail before it touches the real
    // file.
    fs::create_directory(KeptFile::temporaryName(s->getFilePath()));  // the temporary file cannot be made
    s->setInteger("a", 2);
    EXPECT_FALSE(s->flush());
    // Cleared before the relaunch, so that only the settings file itself is left to read.
    fs::remove(KeptFile::temporaryName(s->getFilePath()));
    EXPECT_EQ(relaunch()->getInteger("a"), 1);
}

TEST(Settings, AnUnreadableFileIsMovedAsideAndReported) {
    // None of these yields a single usable entry. 99999999999 is past the largest int, 2147483647,
    // and "12x" has characters left over after its number; both are refused, not cut to fit.
    const char* broken[] = {
        "",
        "not xml at all",
        "<other/>",                                    // not ours
        "<settings><colour key=\"a\" value=\"1\"/></settings>",
        "<settings><integer key=\"a\"/></settings>",  // no value
        "<settings><integer key=\"a\" value=\"12x\"/></settings>",
        "<settings><integer key=\"a\" value=\"99999999999\"/></settings>",
        "<settings><double key=\"a\" value=\"\"/></settings>",
    };
    for (const char* text : broken) {
        // A new harness for each text, so the .broken names checked below start out unused.
        Harness h;
        std::string path = h.writableDir() + "settings.xml";
        testassets::writeFile(path, std::string(text));
        std::vector<std::string> errors;
        setLogHandler([&](LogPriority p, const std::string&, const std::string& line) {
            if (p == LogPriority::Error) errors.push_back(line);
        });
        // The handler covers just this load, so errors holds what this one file caused.
        Settings* s = relaunch();
        setLogHandler(nullptr);
        EXPECT_EQ(s->getInteger("a", 42), 42) << text;
        EXPECT_EQ(errors.size(), 1u) << text;
        // The file is moved, not copied: its old name is free until the next flush.
        EXPECT_FALSE(fs::exists(path)) << text;
        EXPECT_EQ(testassets::readFile(path + ".broken"),
                  std::vector<uint8_t>(text, text + std::strlen(text)))
            << "kept as it was: " << text;
        // Saving again writes a good file; a second broken one does not replace the first.
        s->setInteger("a", 1);
        ASSERT_TRUE(s->flush());
        // Damages the good file just saved. The .broken name is taken by now, so this one goes to
        // .broken1.
        testassets::writeFile(path, std::string("junk"));
        relaunch();
        EXPECT_TRUE(fs::exists(path + ".broken"));
        EXPECT_TRUE(fs::exists(path + ".broken1"));
    }
}

// Error lines the settings log while `f` runs.
template <class F>
std::vector<std::string> errorsOf(F&& f) {
    // Any handler the caller had set is gone afterwards, so this does not nest inside a test's own
    // handler.
    std::vector<std::string> errors;
    setLogHandler([&](LogPriority p, const std::string&, const std::string& line) {
        if (p == LogPriority::Error) errors.push_back(line);
    });
    f();
    setLogHandler(nullptr);
    return errors;
}

// Something in the file's place that cannot be read is not damage: it is left exactly as it
// is, the run goes on from the defaults, and no flush of the run writes over it.
TEST(Settings, AFileThatCannotBeReadIsLeftAloneAndNeverWritten) {
    const struct {
        const char* what;
        // Puts the thing at the path; false means the case cannot be tried here and is skipped.
        bool (*make)(const std::string& path);
        fs::file_type type;
        const char* reason;
    } cases[] = {
        // Opening a FIFO for reading would wait for a writer for good.
        {"a FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; },
         fs::file_type::fifo, "not a regular file"},
        {"a directory", [](const std::string& p) { return fs::create_directory(p); },
         fs::file_type::directory, "not a regular file"},
        // Root reads whatever the permissions say.
        {"a file of no permission",
         [](const std::string& p) {
             testassets::writeFile(p, std::string("<settings/>"));
             // The mode is changed before the user is checked, so even as root, where the case is
             // skipped, the file is left without permissions.
             return chmod(p.c_str(), 0) == 0 && geteuid() != 0;
         },
         fs::file_type::regular, std::strerror(EACCES)},
    };
    for (const auto& c : cases) {
        Harness h;
        const std::string path = h.writableDir() + "settings.xml";
        std::error_code ignored;
        if (!c.make(path)) {
            // Gives the owner access again before the case is skipped. The error code keeps a path
            // that was not made from throwing.
            fs::permissions(path, fs::perms::owner_all, ignored);
            continue;
        }
        // Set inside the lambda, so that the errors of the load are caught and the object can
        // still be used afterwards.
        Settings* s = nullptr;
        std::vector<std::string> errors = errorsOf([&] { s = relaunch(); });
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.what << ": " << errors[0];
        // The reason is kept on the object as well as logged, so the app can ask for it later.
        EXPECT_NE(s->getReadError().find(c.reason), std::string::npos) << c.what;
        EXPECT_EQ(s->getInteger("a", 42), 42) << c.what;
        // Gives the flush something to save, so its refusal is not just a case of having nothing
        // to write.
        s->setInteger("a", 1);
        // The refused flush logs one error of its own, apart from the one at load.
        EXPECT_EQ(errorsOf([&] { EXPECT_FALSE(s->flush()) << c.what; }).size(), 1u) << c.what;
        EXPECT_NE(s->getFlushError().find(c.reason), std::string::npos) << c.what;
        // The value stays pending, as it did not reach the file.
        EXPECT_TRUE(s->hasUnsavedChanges()) << c.what;
        // Untouched: there is nothing beside it, and it is what it was.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(h.writableDir()))
            names.push_back(entry.path().filename().string());
        // Neither a temporary file nor a .broken copy may appear.
        EXPECT_EQ(names, std::vector<std::string>{"settings.xml"}) << c.what;
        // Looks at the path itself without opening it, which would block on the FIFO.
        EXPECT_EQ(fs::symlink_status(path).type(), c.type) << c.what;
        // Restores access, which the case without permissions took away.
        fs::permissions(path, fs::perms::owner_all, ignored);
    }
}

// One damaged entry costs only itself: the others are kept and written back at once, and the
// file as it was is set aside for a look.
TEST(Settings, ADamagedEntryCostsOnlyItself) {
    Harness h;
    const std::string path = h.writableDir() + "settings.xml";
    // Two bad entries, "1x2" as an integer and an unknown kind of element, stand between three
    // good ones, so reading has to go on past each.
    const std::string text =
        "<settings><integer key=\"level\" value=\"7\"/><integer key=\"games\" value=\"1x2\"/>"
        "<colour key=\"c\" value=\"1\"/><string key=\"disk\" value=\"AbC=\"/>"
        "<double key=\"d\" value=\"0.5\"/></settings>";
    testassets::writeFile(path, text);
    Settings* s = nullptr;
    std::vector<std::string> errors = errorsOf([&] { s = relaunch(); });
    // Both bad entries are named in a single line.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'games'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("<colour>"), std::string::npos) << errors[0];
    EXPECT_EQ(testassets::readFile(path + ".broken"),
              std::vector<uint8_t>(text.begin(), text.end()));
    // The load has already written the good entries back; no flush is called in this test.
    EXPECT_FALSE(s->hasUnsavedChanges());
    // What was kept, in this run and from the file written back (a relaunch ends `s`).
    for (int launch = 0; launch < 2; ++launch) {
        // The first pass checks the values in memory, the second those read from the rewritten
        // file.
        Settings* now = launch == 0 ? s : relaunch();
        EXPECT_EQ(now->getInteger("level"), 7);
        EXPECT_EQ(now->getString("disk"), "AbC=");
        EXPECT_EQ(now->getDouble("d"), 0.5);
        EXPECT_FALSE(now->hasKey("games"));
        EXPECT_FALSE(now->hasKey("c"));
    }
}

// A settings file that is a symbolic link is written through, and stays a link; a dangling
// one is reported and gets its target.
TEST(Settings, ALinkIsWrittenThrough) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "live");
        Harness h;
        const std::string target = h.writableDir() + "elsewhere/kept.xml";
        fs::create_directories(h.writableDir() + "elsewhere");
        if (!dangling) {
            Settings* s = Settings::getInstance();
            s->setInteger("level", 7);
            ASSERT_TRUE(s->flush());
            // Moves a real settings file to the link's target and frees its name for the link.
            fs::rename(s->getFilePath(), target);
        }
        // A relative target counts from the link's own directory, so it leads to the path in
        // target.
        fs::create_symlink("elsewhere/kept.xml", h.writableDir() + "settings.xml");
        std::vector<std::string> warnings;
        setLogHandler([&](LogPriority p, const std::string&, const std::string& line) {
            if (p == LogPriority::Warning) warnings.push_back(line);
        });
        Settings* s = relaunch();
        setLogHandler(nullptr);
        EXPECT_EQ(warnings.size(), dangling ? 1u : 0u);
        // The live link gives the saved 7; the dangling one has nothing to read and gives the
        // default, 1.
        EXPECT_EQ(s->getInteger("level", 1), dangling ? 1 : 7);
        s->setInteger("games", 3);
        ASSERT_TRUE(s->flush());
        // Renaming a new file over this path would replace the link with a plain file, so the
        // flush has to write at the target.
        EXPECT_TRUE(fs::is_symlink(s->getFilePath()));
        EXPECT_EQ(relaunch()->getInteger("games"), 3);
        // In the dangling case this file did not exist until the flush made it.
        EXPECT_TRUE(fs::is_regular_file(target));
    }
}

// Whether what the app set has reached the file, and why not.
TEST(Settings, UnsavedChangesAndTheLastFlushError) {
    Harness h;
    Settings* s = Settings::getInstance();
    EXPECT_FALSE(s->hasUnsavedChanges());
    s->setInteger("a", 1);
    s->setString("t", "");
    EXPECT_TRUE(s->hasUnsavedChanges());
    ASSERT_TRUE(s->flush());
    EXPECT_FALSE(s->hasUnsavedChanges());
    // Setting an equal value or removing a key that is not there is no change, so no flush is due.
    s->setInteger("a", 1);  // the same again
    s->setString("t", "");
    s->remove("none");
    EXPECT_FALSE(s->hasUnsavedChanges());
    // 1 as a float differs from 1 as an integer, because the kind is saved with the value.
    s->setFloat("a", 1);  // another kind is another value
    EXPECT_TRUE(s->hasUnsavedChanges());
    // Blocks the temporary file again, so the next flush fails and the changes stay pending.
    fs::create_directory(KeptFile::temporaryName(s->getFilePath()));
    errorsOf([&] { EXPECT_FALSE(s->flush()); });
    EXPECT_TRUE(s->hasUnsavedChanges());
    EXPECT_NE(s->getFlushError().find(".tmp"), std::string::npos) << s->getFlushError();
    fs::remove(KeptFile::temporaryName(s->getFilePath()));
    ASSERT_TRUE(s->flush());
    // A flush that succeeds clears the error of the one before.
    EXPECT_EQ(s->getFlushError(), "");
    EXPECT_FALSE(s->hasUnsavedChanges());
    // Removing a key that exists is a change that needs saving.
    s->remove("a");
    EXPECT_TRUE(s->hasUnsavedChanges());
    EXPECT_EQ(Settings::existing(), s);
    Settings::destroyInstance();
    // Gives null when there is no object and does not make one, unlike getInstance.
    EXPECT_EQ(Settings::existing(), nullptr);
}

TEST(Settings, AGoodFileWithCommentsAndSpacingLoads) {
    Harness h;
    // Written by hand, unlike what a flush produces: the XML declaration, the comment and the
    // indentation must all be passed over without counting as damage.
    testassets::writeFile(h.writableDir() + "settings.xml",
                          std::string("<?xml version=\"1.0\"?>\n<!-- saved -->\n<settings>\n"
                                      "  <integer key=\"k00000001\" value=\"-7\"/>\n"
                                      "  <string key=\"t\" value=\"a&amp;b\"/>\n</settings>\n"));
    Settings* s = relaunch();
    EXPECT_EQ(s->getInteger("k00000001"), -7);
    // The escaped ampersand comes back as a single character.
    EXPECT_EQ(s->getString("t"), "a&b");
}

}  // namespace
