// File names of the rounded box art, by the size the box will be drawn at, so that large
// screens get larger source images.
#pragma once

#include <string>

class Utility {
  public:
    static Utility* getInstance();
    static void destroyInstance();

    // "rect%d.png" with the largest step of 512, 448, 384, 320, 256, 192, 128, 96 and 64 that
    // is not above the size; 32 for smaller sizes.
    std::string getRectFilename(float size) const;
    // The same steps, "frame%d.png".
    std::string getFrameFilename(float size) const;

  private:
    Utility() = default;

    static Utility* s_pUtility;
};
