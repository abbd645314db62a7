/*
 * Gives each test fresh singletons, a new harness and a new recording host. The singletons are
 * dropped before and after the test, with the release pool drained last, and the harness outlives
 * them in TearDown.
 */
#include "PlatformFixture.h"

#include "data/GameData.h"
#include "data/UserDefault.h"
#include "fw/ReleasePool.h"
#include "platform/GameKitHelper.h"
#include "platform/NetworkHelper.h"
#include "platform/Platform.h"

void PlatformTest::SetUp() {
    restartApp();
    harness_ = std::make_unique<fw::Harness>();
    host_ = std::make_unique<RecordingHost>();
}

void PlatformTest::TearDown() {
    host_.reset();
    restartApp();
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
