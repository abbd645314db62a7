/*
 * Checks the path of a screenshot: the running scene is drawn into a RenderTexture, the captured
 * surface is handed to saveToFile, and the next frame writes the image and calls back with its
 * path. JPEGs keep just a centred band of rows, whose height follows from the width and a ratio
 * held in static state of Image. The band is therefore tested first as plain arithmetic, then in
 * the pixels of a written file, and last through the whole capture.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Harness.h"

using namespace fw;

namespace {

// For 640 by 1136 at 1.3 the band has 832 rows, and (1136 - 832) / 2 = 152 rows are dropped above
// it, so top is the first row kept.
struct BandCase {
    int width, height;
    float ratio;
    int top, rows;
};

// e = int(w * r) rounded up to an even number; the band is min(h, e) rows, centred, with
// (h - band) / 2 rows dropped from the top.
const BandCase kBands[] = {
    {640, 1136, 1.3f, 152, 832}, {1080, 1920, 1.3f, 258, 1404},
    {768, 1024, 1.3f, 13, 998},  {101, 300, 1.3f, 84, 132},  // int(131.3) = 131, odd: 132
    {640, 833, 1.3f, 0, 832},    // one row over: it goes from the bottom
    {640, 800, 1.3f, 0, 800},    // shorter than the band: all rows
    {640, 1136, 0.0f, 0, 1136},  // no ratio: whole image
    {640, 1136, -1.0f, 0, 1136},
};

TEST(JpegBand, KeepsTheCentredRowsTheRatioAsksFor) {
    for (const BandCase& c : kBands) {
        Image::Band band = Image::jpegBand(c.width, c.height, c.ratio);
        EXPECT_EQ(band.top, c.top) << c.width << "x" << c.height << " at " << c.ratio;
        EXPECT_EQ(band.height, c.rows) << c.width << "x" << c.height << " at " << c.ratio;
    }
}

// Grey levels rising and falling by 8 per row, so that the row a JPEG row came from can be
// told within a row despite the compression.
uint8_t greyOfRow(int y) {
    // The pattern repeats every 64 rows. Neighbours differ by 8 except at the turns, where rows 31
    // and 32 are both 248 and rows 63 and 64 both 0.
    int v = y % 64;
    return static_cast<uint8_t>(v < 32 ? v * 8 : (63 - v) * 8);
}

double rowMean(SDL_Surface* s, int y) {
    double sum = 0;
    for (int x = 0; x < s->w; ++x) {
        Uint32 pixel = 0;
        // Copies just the bytes of one pixel, since a loaded JPEG may have three per pixel and
        // such pixels are not aligned. Rows are stepped by pitch because they may be padded.
        std::memcpy(&pixel,
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        // One channel is enough, as the picture is grey.
        sum += g;
    }
    return sum / s->w;
}

TEST(Jpeg, WritesExactlyTheRowsOfTheBand) {
    Harness h;
    const int w = 640, hgt = 1136;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_XRGB8888);
    for (int y = 0; y < hgt; ++y) {
        SDL_Rect row{0, y, w, 1};
        uint8_t v = greyOfRow(y);
        SDL_FillRect(source, &row, SDL_MapRGB(source->format, v, v, v));
    }
    Image::setImageToJPGRate(1.3f);
    std::string path = h.writableDir() + "band.jpg";
    ASSERT_TRUE(Image::saveJpeg(source, path));
    SDL_FreeSurface(source);

    SDL_Surface* written = IMG_Load(path.c_str());
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->w, w);
    ASSERT_EQ(written->h, 832);
    // Compare with the source rows 152 on, and with those one row off either way.
    double onBand = 0, shiftedUp = 0, shiftedDown = 0;
    // The first and last rows are left out, which leaves the 830 rows that n stands for.
    for (int y = 1; y + 1 < written->h; ++y) {
        double got = rowMean(written, y);
        onBand += std::abs(got - greyOfRow(152 + y));
        shiftedUp += std::abs(got - greyOfRow(151 + y));
        shiftedDown += std::abs(got - greyOfRow(153 + y));
    }
    SDL_FreeSurface(written);
    double n = 830;
    // One row off costs 8 for nearly every row, about 7.75 on average, so the limits of 2 and 5
    // tell the right band from a shifted one with room for compression errors.
    EXPECT_LT(onBand / n, 2.0);
    EXPECT_GT(shiftedUp / n, 5.0);
    EXPECT_GT(shiftedDown / n, 5.0);
}

// A running scene with its lower half red and its upper half blue, so that a picture turned upside
// down shows at once. The Harness is a member and thus ready before the constructor creates nodes.
struct Capture {
    Harness h;
    Scene* scene;
    Capture() {
        scene = Scene::create();
        ColorLayer* bottom = ColorLayer::create({255, 0, 0, 255}, {640, 568});
        ColorLayer* top = ColorLayer::create({0, 0, 255, 255}, {640, 568});
        top->setPosition(0, 568);
        scene->addChild(bottom);
        scene->addChild(top);
        h.runScene(scene);
    }
    RenderTexture* captureScene() {
        Size win = Director::getInstance()->getWindowSize();
        RenderTexture* rt =
            RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        rt->setPosition(win.width / 2, win.height / 2);
        // What is visited between begin and end is drawn into the texture instead of the window.
        rt->begin();
        h.runningScene()->visit();
        rt->end();
        return rt;
    }
};

TEST(RenderTexture, CapturesTheRunningSceneTheRightWayUp) {
    Capture c;
    RenderTexture* rt = c.captureScene();
    SDL_Surface* picture = rt->getCapturedSurface();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 640);
    EXPECT_EQ(picture->h, 1136);
    auto at = [&](int x, int y) {
        // The pitch is in bytes and a pixel has four, so dividing by 4 gives the row length in
        // pixels.
        Uint32 p = static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x];
        Uint8 r, g, b;
        SDL_GetRGB(p, picture->format, &r, &g, &b);
        return Rgba(r, g, b);
    };
    EXPECT_EQ(at(10, 10), Rgba(0, 0, 255)) << "the image's first row is the top of the screen";
    EXPECT_EQ(at(10, 1125), Rgba(255, 0, 0));
    c.h.step();
    // Here y counts from the bottom, unlike in the captured image, so (10, 10) lies in the red
    // half.
    EXPECT_EQ(c.h.pixel(10, 10), Rgba(255, 0, 0)) << "the screen is untouched";
}

TEST(RenderTexture, SavesAfterTheNextFrameAndCallsBackWithThePath) {
    Capture c;
    RenderTexture* rt = c.captureScene();
    RefPtr<RenderTexture> keep(rt);  // used again after the frames below
    Image::setImageToJPGRate(1.3f);
    std::vector<std::string> paths;
    // True means that the save was accepted; the file and the callback come with the next frame,
    // as the checks before and after the step show.
    ASSERT_TRUE(rt->saveToFile("screenshot.jpg", ImageFormat::JPEG,
                               [&](RenderTexture* saved, const std::string& path) {
                                   EXPECT_EQ(saved, rt);
                                   paths.push_back(path);
                               }));
    std::string expected = c.h.writableDir() + "screenshot.jpg";
    EXPECT_TRUE(paths.empty());
    EXPECT_FALSE(std::filesystem::exists(expected));
    c.h.step();
    ASSERT_EQ(paths, std::vector<std::string>{expected});
    SDL_Surface* written = IMG_Load(expected.c_str());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->w, 640);
    EXPECT_EQ(written->h, 832);
    SDL_FreeSurface(written);
    // Further frames must not write or call back again.
    c.h.step(3);
    EXPECT_EQ(paths.size(), 1u);

    // The rate is static and stays until it is set again; 0 keeps the whole image.
    Image::setImageToJPGRate(0);
    ASSERT_TRUE(rt->saveToFile("whole.png", ImageFormat::PNG));
    c.h.step();
    written = IMG_Load((c.h.writableDir() + "whole.png").c_str());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->h, 1136);
    SDL_FreeSurface(written);
}

TEST(RenderTexture, SavesOnlyUnderPlainFileNames) {
    Capture c;
    RenderTexture* rt = c.captureScene();
    // A name is refused if it is empty, a dot name or contains a slash, so a picture cannot land
    // outside the writable directory.
    for (const char* name : {"", ".", "..", "../escape.jpg", "sub/dir.jpg", "/tmp/abs.jpg"})
        EXPECT_FALSE(rt->saveToFile(name, ImageFormat::JPEG)) << name;
    // A texture that never went through begin and end has no picture to save.
    EXPECT_FALSE(RenderTexture::create(8, 8)->saveToFile("x.jpg", ImageFormat::JPEG))
        << "nothing captured yet";
}

TEST(RenderTexture, AFailedWriteStillCallsBack) {
    Capture c;
    RenderTexture* rt = c.captureScene();
    // The writable directory is a file: nothing can be written under it.
    std::filesystem::remove_all(c.h.writableDir());
    // The directory path ends in a slash, which has to go before the same name can be used for a
    // file.
    std::string blocked = c.h.writableDir();
    blocked.pop_back();
    { std::ofstream(blocked) << "x"; }
    Files::getInstance()->setWritableDir(blocked);
    std::vector<std::string> paths;
    // Still true, because the failure shows only when the next frame tries to write.
    ASSERT_TRUE(
        rt->saveToFile("screenshot.jpg", ImageFormat::JPEG,
                       [&](RenderTexture*, const std::string& path) { paths.push_back(path); }));
    c.h.step();
    // The callback runs exactly once, and the empty path is how it learns that the write failed.
    EXPECT_EQ(paths, std::vector<std::string>{""});
    std::filesystem::remove(blocked);
}

}  // namespace
