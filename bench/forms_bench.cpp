// Forms toolkit drawing costs: a full redraw of a busy form into the screen and through the
// headless backend, and the bytes the terminal backend writes when one cell changes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/headless_backend.h"
#include "forms/label.h"
#include "forms/menu.h"
#include "forms/terminal_backend.h"
#include "forms/text_box.h"

namespace {

// A form like the main window at its busiest: a menu bar of four menus, 64 square labels and a
// multi-line text box holding 2,000 lines with its vertical scroll bar.
struct BusyForm {
    forms::Form form{"frmBench", "Bench"};
    std::vector<std::unique_ptr<forms::MenuItem>> menus;
    std::vector<std::unique_ptr<forms::Label>> squares;
    forms::TextBox moves{"txtMoves", true};

    BusyForm() {
        for (const char* caption : {"&File", "&Edit", "&View", "&Help"}) {
            menus.push_back(std::make_unique<forms::MenuItem>("mnu", caption));
            form.AddMenu(*menus.back());
        }
        for (int i = 0; i < 64; ++i) {
            auto label = std::make_unique<forms::Label>("lblSquare", (i % 3) ? " P " : " K ");
            label->SetGeometry(1 + i / 8 * 2, 1 + i % 8 * 3, 2, 3);
            label->SetBackColor((i + i / 8) % 2 ? 6 : 7);
            label->SetForeColor(i < 32 ? 15 : 0);
            form.Add(*label);
            squares.push_back(std::move(label));
        }
        std::string text;
        for (int line = 1; line <= 2000; ++line) {
            text += std::to_string(line) + ". e4 e5 2. Nf3 Nc6 3. Bb5 a6 {a comment on move " +
                    std::to_string(line) + "}\r\n";
        }
        moves.SetScrollBars(forms::kScrollVertical);
        moves.SetGeometry(1, 27, 22, 52);
        moves.SetText(text);
        form.Add(moves);
    }
};

void BM_FullRedrawHeadless(benchmark::State& state) {
    forms::HeadlessBackend backend;
    forms::Application app(backend);
    BusyForm busy;
    busy.form.Show();
    int top = 0;
    for (auto _ : state) {
        busy.moves.SetTopRow(top = (top + 7) % 1900);  // a different part of the text each time
        app.Render();
        benchmark::DoNotOptimize(backend.Shown());
    }
    state.counters["changed_cells"] = backend.LastChangedCells();
    busy.form.Unload();
}
BENCHMARK(BM_FullRedrawHeadless)->Unit(benchmark::kMicrosecond);

// Reads the pty's master side on a thread of its own, counting the bytes the terminal backend
// writes, so the backend never blocks on a full pty buffer.
class PtyReader {
public:
    explicit PtyReader(int master) : master_(master), thread_([this] { Run(); }) {}
    ~PtyReader() {
        stop_ = true;
        thread_.join();
    }
    // The byte count once output has stopped arriving.
    std::size_t Settled() {
        std::size_t last;
        do {
            last = bytes_;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        } while (bytes_ != last);
        return last;
    }

private:
    void Run() {
        char buf[65536];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) bytes_ += static_cast<std::size_t>(n);
        }
    }
    int master_;
    std::atomic<std::size_t> bytes_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_TerminalOneChangedCell(benchmark::State& state) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_row = forms::kScreenHeight;
    ws.ws_col = forms::kScreenWidth;
    ioctl(slave, TIOCSWINSZ, &ws);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    {
        PtyReader reader(master);
        forms::TerminalBackend::Options options;
        options.inFd = slave;
        options.outFd = slave;
        options.term = "xterm-256color";
        options.handleSignals = false;
        forms::TerminalBackend terminal(options);
        forms::Screen screen;
        for (int y = 0; y < forms::kScreenHeight; ++y) {
            for (int x = 0; x < forms::kScreenWidth; ++x) {
                screen.Put(x, y, U'a' + (x + y) % 26, (x + y) % 16, y % 8);
            }
        }
        const std::size_t start = reader.Settled();
        terminal.Present(screen);
        const std::size_t afterFull = reader.Settled();
        state.counters["full_screen_bytes"] = static_cast<double>(afterFull - start);
        int i = 0;
        for (auto _ : state) {
            const int x = (i * 37) % forms::kScreenWidth;
            const int y = (i * 11) % forms::kScreenHeight;
            ++i;
            forms::Cell& cell = screen.At(x, y);
            cell.ch = cell.ch == U'\u265A' ? U'\u265F' : U'\u265A';
            terminal.Present(screen);
        }
        const std::size_t bytes = reader.Settled() - afterFull;
        state.counters["bytes_per_changed_cell"] =
            static_cast<double>(bytes) / static_cast<double>(state.iterations());
    }
    close(slave);
    close(master);
}
BENCHMARK(BM_TerminalOneChangedCell)->Unit(benchmark::kMicrosecond);

}  // namespace
