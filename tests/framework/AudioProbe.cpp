// Opens the sound device as the game does and closes it again, with whatever audio driver
// the machine offers: a test runs it to see what it prints where there is no sound.
#include "fw/Audio.h"

int main() {
    fw::Audio::getInstance();
    fw::Audio::destroyInstance();
    return 0;
}
