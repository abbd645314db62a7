#include "PlatformFixture.h"

#include "data/GameData.h"
#include "data/UserDefault.h"
#include "fw/ReleasePool.h"
#include "platform/GameKitHelper.h"
#include "platform/HostMethods.h"
#include "platform/NetworkHelper.h"
#include "platform/Platform.h"

void PlatformTest::SetUp() {
    restartApp();
    // Each test starts with a registry of its own, as in a process of its own.
    HostMethods::clear();
    harness_ = std::make_unique<fw::Harness>();
    host_ = std::make_unique<RecordingHost>();
}

void PlatformTest::TearDown() {
    host_.reset();
    restartApp();
    // The services go with their methods, writing what they still owe while the test's
    // directory is there.
    HostMethods::clear();
    harness_.reset();
}

void PlatformTest::restartApp() {
    GameKitHelper::destoryInstance();
    NetworkHelper::destoryInstance();
    Platform::destoryInstance();
    GameData::destroyInstance();
    my::UserDefault::destroyInstance();
    fw::ReleasePool::instance().drain();
}
