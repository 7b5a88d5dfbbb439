#pragma once
// A UCI engine driven without ever blocking its caller: commands are written at once and the
// engine's answers are read by Poll, which the event loop calls now and then. One position is
// analysed at a time, with "go infinite" or with a limit (nodes, time) that the engine ends
// itself with "bestmove"; a new position sends "stop" and the new search
// together, and whatever the old search still reports is told apart by counting the
// "bestmove" answers still owed. An engine that dies, does not answer at start, or never
// answers "stop" is ended and the failure is reported once.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/uci_info.h"
#include "platform/child_process.h"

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

// Most lines the engine is asked to report at once (UCI MultiPV).
inline constexpr int kMaxEngineLines = 3;  // as ENGINELINES allows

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
    // The same, searched only as far as `limit` allows (the words after "go": "nodes 20000",
    // "movetime 500"); SearchFinished tells when the engine has answered with its best move,
    // and the report then holds its last word on the position.
    void Search(const std::string& fen, const std::vector<std::string>& moves,
                const std::string& limit, bool chess960 = false);
    bool SearchFinished() const { return finished_; }
    // Tells the engine that the next position belongs to another game ("ucinewgame"), so that
    // nothing it learnt before is used: a search limited by nodes then always ends the same.
    void NewGame();
    // How many lines (1 to kMaxEngineLines) the engine reports for a position, each with its
    // own score; for an engine without the MultiPV option only the first.
    void SetLines(int lines);
    int LineCount() const { return lines_; }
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
    // The report of line `index` (0 the best, as Report), empty for a line not reported.
    const EngineReport& Report(int index) const;
    // What the report belongs to, as sent after "position" ("fen ... moves ..."); empty while
    // paused.
    const std::string& AnalysedPosition() const { return fen_; }
    // The engine's own name from "id name", once known.
    const std::string& Name() const { return name_; }
    // Why the engine was ended, once: empty when nothing failed or it was taken already.
    std::string TakeFailure();
    // Waits up to `ms` milliseconds for the engine to write something (or end).
    void WaitForOutput(int ms);

private:
    using Clock = std::chrono::steady_clock;
    void HandleLine(std::string_view line);
    void Fail(const std::string& why);
    void Send(const std::string& text);
    void StartSearch();
    void Begin(const std::string& fenText, const std::vector<std::string>& moves, bool limited,
               bool chess960);
    void SendLineCount();

    UciTimeouts timeouts_;
    platform::ChildProcess process_;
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
    bool hasMultiPv_ = false;
    int lines_ = 1;
    std::string go_ = "go infinite";  // the search command of the analysed position
    bool limited_ = false;             // that search ends by itself
    bool finished_ = false;            // and it has ended
    bool newGameOwed_ = false;         // "ucinewgame" is to be sent before the next search
    std::string name_;
    std::string fen_;        // the position analysed, as sent after "position" (empty: none)
    bool chess960_ = false;  // the position analysed is a Chess960 one
    bool chess960Sent_ = false;  // UCI_Chess960 as last sent to the engine (false: its default)
    bool searchWanted_ = false;
    int owedBestMoves_ = 0;  // searches started and not yet answered with "bestmove"
    int stopsOwed_ = 0;      // of those, the ones told to stop
    std::optional<Clock::time_point> stopSentAt_;  // the oldest "stop" still unanswered
    EngineReport report_;
    std::vector<EngineReport> otherLines_;  // lines 2.. of the MultiPV report
    std::string failure_;
    bool changed_ = false;
};

}  // namespace engine
