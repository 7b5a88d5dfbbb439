#pragma once
// A UCI engine driven without ever blocking its caller: commands are written at once and the
// engine's answers are read by Poll, which the event loop calls now and then. One position is
// analysed at a time with "go infinite"; a new position sends "stop" and the new search
// together, and whatever the old search still reports is told apart by counting the
// "bestmove" answers still owed. An engine that dies, does not answer at start, or never
// answers "stop" is ended and the failure is reported once.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/child_process.h"
#include "engine/uci_info.h"

namespace engine {

// The hash size set in the engine, in MB: the one asked for, but no more than the engine says
// it takes (`engineMaxMb`, from its "option name Hash ... max N") and no more than half the
// machine's memory (`machineBytes`, 0 when unknown), so a setting made for another machine
// cannot make this one swap. At least 1.
int HashToSet(int wantedMb, std::optional<std::int64_t> engineMaxMb, std::int64_t machineBytes);

struct UciTimeouts {
    std::chrono::milliseconds start{10000};  // "uci" to "uciok"
    std::chrono::milliseconds ready{30000};  // "isready" to "readyok" (the hash is made then)
    std::chrono::milliseconds stop{5000};    // "stop" to "bestmove"
    std::chrono::milliseconds quit{1000};    // "quit" to the end of the process
};

// The latest report of the search of the current position.
struct EngineReport {
    int depth = 0;
    std::optional<UciScore> score;
    std::int64_t nps = 0;
    std::vector<std::string> pv;
    bool any = false;  // something has been reported for this position
};

class UciClient {
public:
    enum class Phase { Off, Starting, Readying, Ready, Quitting, Failed };

    explicit UciClient(UciTimeouts timeouts = {});
    ~UciClient();  // ends the engine (Quit)
    UciClient(const UciClient&) = delete;
    UciClient& operator=(const UciClient&) = delete;

    // Starts the engine and sends "uci". Returns "" or why it could not be started (nothing
    // is running then). The two options are set once the engine says it has them.
    std::string Start(const std::vector<std::string>& command, int threads, int hashMb);

    // Analyses from now on the position reached by `moves` (coordinate form) from the one given
    // as FEN; the moves let the engine know which positions have occurred. The report starts
    // again empty. Text that is no FEN or move pauses instead. A Chess960 position is
    // analysed with the engine's UCI_Chess960 option set to true (castling then reads as the
    // king taking its own rook); the option is sent before the search whenever it changes.
    void Analyse(const std::string& fen, const std::vector<std::string>& moves = {},
                 bool chess960 = false);
    // Stops analysing; the engine stays ready for the next position.
    void Pause();

    // Reads what the engine has written and checks its deadlines. True when the report, the
    // phase or the failure changed.
    bool Poll();

    // Sends "quit" and lets Poll end the process (killed when it is still there a second
    // later). Quit does the same at once, waiting at most that second.
    void BeginQuit();
    void Quit();

    Phase CurrentPhase() const { return phase_; }
    // A process is running (or still to be reaped).
    bool Running() const { return process_.Started(); }
    const EngineReport& Report() const { return report_; }
    // What the report belongs to, as sent after "position" ("fen ... moves ..."); empty while
    // paused.
    const std::string& AnalysedPosition() const { return fen_; }
    // The engine's own name from "id name", once known.
    const std::string& Name() const { return name_; }
    // Why the engine was ended, once: empty when nothing failed or it was taken already.
    std::string TakeFailure();

private:
    using Clock = std::chrono::steady_clock;
    void HandleLine(std::string_view line);
    void Fail(const std::string& why);
    void Send(const std::string& text);
    void StartSearch();

    UciTimeouts timeouts_;
    ChildProcess process_;
    Phase phase_ = Phase::Off;
    Clock::time_point deadline_{};
    Clock::time_point lastPoll_{};
    std::string input_;
    bool skippingLongLine_ = false;
    int threads_ = 1;
    int hashMb_ = 64;
    bool hasThreads_ = false;
    bool hasHash_ = false;
    std::optional<std::int64_t> hashMax_;  // the largest hash the engine takes, when it says
    std::string name_;
    std::string fen_;        // the position analysed, as sent after "position" (empty: none)
    bool chess960_ = false;  // the position analysed is a Chess960 one
    bool chess960Sent_ = false;  // UCI_Chess960 as last sent to the engine (false: its default)
    bool searchWanted_ = false;
    int owedBestMoves_ = 0;  // searches started and not yet answered with "bestmove"
    int stopsOwed_ = 0;      // of those, the ones told to stop
    std::optional<Clock::time_point> stopSentAt_;  // the oldest "stop" still unanswered
    EngineReport report_;
    std::string failure_;
    bool changed_ = false;
};

}  // namespace engine
