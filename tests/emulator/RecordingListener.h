#pragma once

#include "rcx/Console.h"
#include "rcx/EmulatorListener.h"

#include <mutex>
#include <string>
#include <vector>

namespace vandu::testing {

// Keeps every event an Emulator posts, in order; safe to post from any thread.
class RecordingListener : public EmulatorListener {
public:
    void post(EmulatorEvent event) override {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    std::vector<EmulatorEvent> events() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
    }
    int count(EmulatorEvent event) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int n = 0;
        for (EmulatorEvent e : events_) n += e == event;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<EmulatorEvent> events_;
};

// Captures everything written to the console while it lives; silences the
// console again afterwards.
class ConsoleCapture {
public:
    ConsoleCapture() {
        setConsoleSink([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            text_ += text;
        });
    }
    ~ConsoleCapture() { setConsoleSink({}); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::string take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string text;
        text.swap(text_);
        return text;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

}  // namespace vandu::testing
