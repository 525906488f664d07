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
    // The bar writes to its own copy of the terminal's descriptor: while an image library's
    // messages are caught (standard error briefly sent elsewhere on some thread), a redraw still
    // reaches the terminal and never ends up inside an error line.
    explicit Progress(std::string label) : label_(std::move(label)) {
        if (isatty(2)) {
            const int fd = dup(2);
            out_ = fd >= 0 ? fdopen(fd, "w") : nullptr;
            if (!out_ && fd >= 0)
                close(fd);
        }
        shown_ = out_ != nullptr;
    }
    ~Progress() {
        Done();
        if (out_)
            std::fclose(out_);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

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
        if (shown_ && last_ >= 0) {
            std::fputc('\n', out_);
            std::fflush(out_);
        }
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
        std::fprintf(out_, "\r%s [%s%s] %3d%%%s\033[K", label_.c_str(),
                     std::string(filled, '#').c_str(), std::string(barWidth - filled, '.').c_str(),
                     last_, frames.c_str());
        std::fflush(out_);
    }

    std::string label_;
    std::FILE* out_ = nullptr;
    bool shown_ = false;
    int last_ = -1;
    int framesTotal_ = -1, framesDone_ = 0, startDone_ = 0;
    double fps_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::mutex lock_;
};

} // namespace app
