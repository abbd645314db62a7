/*
 * Gives each test a temporary directory tree and singletons that remember nothing from the test
 * before. SetUp drops the old singletons before pointing the file layer at the new tree, and
 * TearDown drops them again before deleting it. The settings helpers work on the file directly,
 * past the singletons.
 */
#include "DataTestSupport.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/GameData.h"
#include "data/LocalizedString.h"
#include "data/UserDefault.h"
#include "data/Utility.h"
#include "fw/Device.h"
#include "fw/Files.h"
#include "fw/ReleasePool.h"
#include "fw/Settings.h"

void DataTest::SetUp() {
    // mkdtemp overwrites the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/reversi-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    writableDir_ = root_ + "/writable/";
    assetsDir_ = root_ + "/assets/";
    std::filesystem::create_directories(writableDir_);
    std::filesystem::create_directories(assetsDir_);
    restart();
    fw::Files::getInstance()->setWritableDir(writableDir_);
    fw::Files::getInstance()->setSearchDirs({assetsDir_});
}

void DataTest::TearDown() {
    restart();
    LocalizedString::destroyInstance();
    Utility::destroyInstance();
    fw::Device::setLanguageOverride("");
    fw::Files::destroyInstance();
    // With an error code, remove_all reports a failure here instead of throwing out of TearDown.
    std::error_code error;
    std::filesystem::remove_all(root_, error);
}

void DataTest::restart() {
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();  // and the framework's settings with it
    fw::ReleasePool::instance().drain();
}

std::string DataTest::readSettingsFile() const {
    std::ifstream in(settingsPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void DataTest::writeSettingsFile(const std::string& text) const {
    std::ofstream(settingsPath(), std::ios::binary) << text;
}

void DataTest::writeAsset(const std::string& name, const std::string& text) const {
    std::filesystem::path path = assetsDir_ + name;
    // The name may contain subdirectories, which ofstream would not create.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<SettingsEntry> parseSettings(const std::string& text) {
    std::vector<SettingsEntry> entries;
    pugi::xml_document document;
    // Text that does not parse gives an empty list, the same as a file without entries.
    if (!document.load_string(text.c_str())) return entries;
    for (pugi::xml_node node : document.child("settings").children())
        entries.push_back(
            {node.name(), node.attribute("key").value(), node.attribute("value").value()});
    return entries;
}
