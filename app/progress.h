// A one-line progress bar on standard error, shown only when it is a terminal. A sequence's
// line also tells the frame, the frames per second and the time left:
//   render [##########....................]  33%  frame 16 of 48, 3.2 fps, 0:10 left
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

namespace app {

class Progress {
public:
    explicit Progress(std::string label) : label_(std::move(label)), shown_(isatty(2) != 0) {}
    ~Progress() { Done(); }

    // Thread-safe; redraws only when the shown percentage grows. Threads compute their fractions
    // before taking the lock, so a smaller one may arrive after a larger: it is not drawn.
    void Update(double fraction) {
        const int percent = fraction <= 0 ? 0 : fraction >= 1 ? 100 : int(fraction * 100);
        std::lock_guard<std::mutex> hold(lock_);
        if (!shown_ || percent <= last_)
            return;
        last_ = percent;
        Draw();
    }
    // A sequence: done of total frames are finished (the first call may count frames found
    // done before the run; they do not count toward the speed).
    void FramesDone(int done, int total) {
        std::lock_guard<std::mutex> hold(lock_);
        const auto now = std::chrono::steady_clock::now();
        if (framesTotal_ < 0) {
            start_ = now;
            startDone_ = done;
        }
        framesTotal_ = total;
        framesDone_ = done;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        fps_ = seconds > 0 && done > startDone_ ? (done - startDone_) / seconds : 0;
        if (shown_)
            Draw();
    }
    void Done() {
        std::lock_guard<std::mutex> hold(lock_);
        if (shown_ && last_ >= 0)
            std::fprintf(stderr, "\n");
        last_ = -1;
        shown_ = false;
    }

private:
    void Draw() {
        if (last_ < 0)
            last_ = 0;
        constexpr int barWidth = 30;
        const int filled = last_ * barWidth / 100;
        std::string frames;
        if (framesTotal_ > 1) {
            const int current = framesDone_ < framesTotal_ ? framesDone_ + 1 : framesTotal_;
            frames = "  frame " + std::to_string(current) + " of " + std::to_string(framesTotal_);
            if (fps_ > 0) {
                const int left = int((framesTotal_ - framesDone_) / fps_ + 0.5);
                char text[64];
                std::snprintf(text, sizeof text, ", %.1f fps, %d:%02d left", fps_, left / 60,
                              left % 60);
                frames += text;
            }
        }
        std::fprintf(stderr, "\r%s [%s%s] %3d%%%s\033[K", label_.c_str(),
                     std::string(filled, '#').c_str(), std::string(barWidth - filled, '.').c_str(),
                     last_, frames.c_str());
        std::fflush(stderr);
    }

    std::string label_;
    bool shown_;
    int last_ = -1;
    int framesTotal_ = -1, framesDone_ = 0, startDone_ = 0;
    double fps_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::mutex lock_;
};

} // namespace app
