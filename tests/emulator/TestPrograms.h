#pragma once

#include "tests/rcx/ImageBuilder.h"

#include <string>

namespace vandu::testing {

// Small program images for the Emulator tests, written with the ImageBuilder.
namespace programs {

ImageBuilder endsAtOnce();
// Logs "Init Buttons" (a ROM call) and ends.
ImageBuilder logsAndEnds();
// Sets motor 0 forward through the ROM motor call (0x1A4E, 0x2000, 1, 7) and ends.
ImageBuilder setsMotorAndEnds();
// Reads input port `port` once as a raw value (logging it) and ends.
ImageBuilder readsSensorAndEnds(int port);
// Sleeps `ms` milliseconds, logs "Init Buttons" and ends.
ImageBuilder sleepsThenLogs(int ms);
// Runs until a stop is requested.
ImageBuilder spinsForever();
// Sets motor 0 forward through the ROM motor call, over and over, until a
// stop is requested.
ImageBuilder drivesForever();
// Sleeps 5 ms at a time until a stop is requested.
ImageBuilder sleepsForever();
// Sets motor 0 forward and motor 2 backward once, then sleeps 5 ms at a time
// until a stop is requested: the motors keep what it set.
ImageBuilder setsMotorsThenSleeps();
// A robot at work until stopped: reads sensor 0, drives motor 0 forward or
// backward by it, shows it on the display and refreshes, sends one infrared
// byte and reads one, then sleeps 1 ms, over and over.
ImageBuilder busyRobot();
// Sends a packet of `bytes` bytes over infrared, sets output 0 to 1 + what
// isSending says, sleeps pauseMs, sets output 2 the same way, over and over.
ImageBuilder sendsPackets(int bytes, int pauseMs);

}  // namespace programs

// A temporary folder for image files, removed with everything in it.
class ImageFolder {
public:
    ImageFolder();
    ~ImageFolder();
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    // Writes the image as `name` in the folder and returns its path.
    std::string write(const std::string& name, const ImageBuilder& image) const;
    // Writes arbitrary bytes as `name` and returns its path.
    std::string writeBytes(const std::string& name, const std::string& bytes) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace vandu::testing
