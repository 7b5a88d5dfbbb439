/*
 * Runs a chess engine as a child process and talks UCI with it, driven by a caller that keeps
 * calling Poll. Start sends "uci", HandleLine answers "uciok" with the options and "isready", and
 * "readyok" starts the search that Begin may have stored meanwhile. Searches overlap on the wire:
 * a new one is sent right behind "stop", and owedBestMoves_ and stopsOwed_ count the answers still
 * to come, so that late output of an old search is not taken for the new one. A broken write, a
 * lost process or a missed deadline ends in Fail, after which Start is needed again.
 */
#include "engine/uci_client.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "platform/machine_memory.h"

namespace engine {
namespace {

// A line longer than this is no UCI answer; it is dropped rather than held without limit.
constexpr std::size_t kLongestLine = 1 << 20;

// A pause between two polls longer than this means the caller was busy elsewhere.
constexpr std::chrono::milliseconds kPollGap{1000};

std::string Rest(const std::vector<std::string_view>& words, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (!text.empty()) text += ' ';
        text += words[i];
    }
    return text;
}

// "option name <name> type ...": the name, which may hold blanks.
std::string OptionName(const std::vector<std::string_view>& words) {
    std::string name;
    for (std::size_t i = 2; i < words.size() && words[i] != "type"; ++i) {
        if (!name.empty()) name += ' ';
        name += words[i];
    }
    // Words are joined up to "type", so "option name Clear Hash type button" gives "Clear Hash"; a
    // line without "name" gives an empty string.
    return words.size() > 1 && words[1] == "name" ? name : std::string();
}

// The number after the word `key` of an option line ("... min 1 max 33554432").
std::optional<std::int64_t> OptionNumber(const std::vector<std::string_view>& words,
                                         std::string_view key) {
    // Starts behind "option name" and stops one word early, since the number is the word after the
    // key. A key not followed by a whole number is passed over and the search goes on.
    for (std::size_t i = 2; i + 1 < words.size(); ++i) {
        if (words[i] != key) continue;
        std::int64_t value = 0;
        const std::string_view text = words[i + 1];
        const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (err == std::errc() && end == text.data() + text.size()) return value;
    }
    return std::nullopt;
}

bool Printable(const std::string& text) {
    // Line ends are refused too, so a position cannot break into a second command. Bytes from 0x80
    // up fail whether char is signed or not.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

// The smallest of the wish, the engine's maximum and half the machine's memory, but at least 1.
// With 4096 wanted, a maximum of 33554432 and 4 GiB of memory, the half is 2048 and wins. A
// maximum below 1 or a memory size of 0 sets no bound.
int HashToSet(int wantedMb, std::optional<std::int64_t> engineMaxMb, std::int64_t machineBytes) {
    std::int64_t hash = wantedMb;
    if (engineMaxMb && *engineMaxMb >= 1) hash = std::min(hash, *engineMaxMb);
    if (machineBytes > 0) hash = std::min<std::int64_t>(hash, machineBytes / 2 / (1024 * 1024));
    return static_cast<int>(std::max<std::int64_t>(hash, 1));
}

UciClient::UciClient(UciTimeouts timeouts) : timeouts_(timeouts) {}

// May block for as long as Quit waits for the engine to go.
UciClient::~UciClient() { Quit(); }

platform::Status UciClient::Start(const std::vector<std::string>& command, int threads,
                                  int hashMb) {
    // The old process must be gone before the state that describes it is cleared. A position given
    // before Start is forgotten here; lines_ is kept and holds for the new engine.
    Quit();
    phase_ = Phase::Off;
    input_.clear();
    skippingLongLine_ = false;
    hasThreads_ = hasHash_ = hasMultiPv_ = false;
    hashMax_.reset();
    limited_ = finished_ = false;
    go_ = "go infinite";
    otherLines_.clear();
    name_.clear();
    fen_.clear();
    searchWanted_ = false;
    owedBestMoves_ = stopsOwed_ = 0;
    stopSentAt_.reset();
    report_ = EngineReport{};
    failure_.clear();
    // No poll yet, so the time since the previous engine's last poll is not taken for a gap.
    lastPoll_ = {};
    threads_ = std::clamp(threads, 1, 1024);
    hashMb_ = std::clamp(hashMb, 1, 1 << 20);
    if (platform::Status started = process_.Start(command); !started) return started;
    // Set before Send, which drops its text while the phase is Off.
    phase_ = Phase::Starting;
    deadline_ = Clock::now() + timeouts_.start;
    Send("uci\n");
    return {};
}

// A failed write calls Fail, so the phase may be Failed when this returns; a process already
// reaped decides which message is given.
void UciClient::Send(const std::string& text) {
    if (phase_ == Phase::Failed || phase_ == Phase::Off) return;
    if (!process_.Write(text)) Fail(process_.Reaped() ? "The engine ended unexpectedly."
                                                      : "The engine does not read its input.");
}

void UciClient::StartSearch() {
    report_ = EngineReport{};
    otherLines_.clear();
    // Counted before Send: if the write fails, Fail puts the count back to 0, and counting
    // afterwards would leave an answer owed that never comes.
    ++owedBestMoves_;
    std::string text;
    if (chess960_ != chess960Sent_) {
        text = std::string("setoption name UCI_Chess960 value ") + (chess960_ ? "true" : "false") +
               "\n";
        chess960Sent_ = chess960_;
    }
    Send(text + "position " + fen_ + "\n" + go_ + "\n");
}

// Searches without end, until another position, Pause or quitting stops it.
void UciClient::Analyse(const std::string& fenText, const std::vector<std::string>& moves,
                        bool chess960) {
    go_ = "go infinite";
    Begin(fenText, moves, false, chess960);
}

// `limit` is what follows "go ", such as "movetime 1000". The search ends by itself, and its
// bestmove sets finished_.
void UciClient::Search(const std::string& fenText, const std::vector<std::string>& moves,
                       const std::string& limit, bool chess960) {
    go_ = "go " + limit;
    Begin(fenText, moves, true, chess960);
}

void UciClient::Begin(const std::string& fenText, const std::vector<std::string>& moves,
                      bool limited, bool chess960) {
    std::string fen = "fen " + fenText;
    if (!moves.empty()) fen += " moves";
    bool movesOk = true;
    for (const std::string& m : moves) {
        movesOk = movesOk && LooksLikeUciMove(m);
        fen += " " + m;
    }
    // A position that cannot be sent also ends the search of the one before, so no report of
    // another position stays on show.
    if (fenText.empty() || !movesOk || !Printable(fen)) {
        Pause();
        return;
    }
    // Asking again for the position under endless analysis keeps the search and its depth; a
    // limited search is always made anew.
    if (!limited && !limited_ && searchWanted_ && fen == fen_ && chess960 == chess960_) return;
    // Taken before searchWanted_ is set below. Otherwise a first search would send a "stop" that
    // no bestmove answers, and the stop timeout would fail the engine.
    const bool searching = phase_ == Phase::Ready && searchWanted_;
    fen_ = fen;
    chess960_ = chess960;
    searchWanted_ = true;
    limited_ = limited;
    finished_ = false;
    report_ = EngineReport{};
    otherLines_.clear();
    changed_ = true;
    if (phase_ != Phase::Ready) return;  // readyok starts it
    if (searching) {
        ++stopsOwed_;
        // The clock runs from the oldest unanswered stop; later stops do not give the engine more
        // time.
        if (!stopSentAt_) stopSentAt_ = Clock::now();
        Send("stop\n");
    }
    StartSearch();
}

// Forgets the position but leaves the engine running. owedBestMoves_ stays as it is, because the
// stopped search still sends its bestmove.
void UciClient::Pause() {
    const bool searching = phase_ == Phase::Ready && searchWanted_;
    searchWanted_ = false;
    finished_ = false;
    fen_.clear();
    report_ = EngineReport{};
    otherLines_.clear();
    changed_ = true;
    if (searching) {
        ++stopsOwed_;
        if (!stopSentAt_) stopSentAt_ = Clock::now();
        Send("stop\n");
    }
}

void UciClient::HandleLine(std::string_view line) {
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) return;
    const std::string_view first = words[0];
    if (first == "info") {
        // Only the search of the shown position counts: every older one has answered.
        if (phase_ != Phase::Ready || !searchWanted_ || owedBestMoves_ != 1) return;
        const std::optional<UciInfo> info = ParseInfoLine(line);
        // A line without a multipv number is the best line, 1; one that does not parse becomes 0
        // and is dropped by the next test.
        const int line = info ? info->multipv.value_or(1) : 0;
        if (line < 1 || line > lines_) return;
        if (!info->depth && !info->score && !info->nps && info->pv.empty()) return;
        if (line > 1 && otherLines_.size() < static_cast<std::size_t>(line - 1))
            otherLines_.resize(static_cast<std::size_t>(line - 1));
        EngineReport& r = line == 1 ? report_ : otherLines_[static_cast<std::size_t>(line - 2)];
        // An info line may carry just some of the values; the others keep what an earlier line
        // gave.
        if (info->depth) r.depth = *info->depth;
        if (info->score) r.score = info->score;
        if (info->nps) r.nps = *info->nps;
        if (!info->pv.empty()) r.pv = info->pv;
        r.any = true;
        changed_ = true;
    } else if (first == "bestmove") {
        // A real answer names its move (or "(none)"); a bare word is noise.
        if (owedBestMoves_ == 0 || words.size() < 2) return;
        // Answers come in the order of the searches. After two quick changes of position 3 are
        // owed, 2 of them to stops; the first answer leaves 2 and 1 and restarts the clock for the
        // other stop, the second leaves 1 and 0, and info lines count again.
        --owedBestMoves_;
        if (stopsOwed_ > 0) --stopsOwed_;
        if (stopsOwed_ > 0)
            stopSentAt_ = Clock::now();
        else
            stopSentAt_.reset();
        // The search that ends by itself has ended: its report is the engine's last word.
        if (owedBestMoves_ == 0 && searchWanted_ && limited_) {
            // With nothing running any more, the next Begin or Pause must not send a "stop".
            searchWanted_ = false;
            finished_ = true;
            changed_ = true;
        }
    } else if (first == "id" && words.size() > 2 && words[1] == "name") {
        name_ = Rest(words, 2);
    } else if (first == "option") {
        const std::string name = OptionName(words);
        if (name == "Threads") hasThreads_ = true;
        if (name == "Hash") {
            hasHash_ = true;
            hashMax_ = OptionNumber(words, "max");
        }
        if (name == "MultiPV") hasMultiPv_ = true;
    } else if (first == "uciok" && phase_ == Phase::Starting) {
        std::string setup;
        // Only options the engine has announced are set.
        if (hasThreads_) setup += "setoption name Threads value " + std::to_string(threads_) + "\n";
        if (hasHash_) {
            const int hash = HashToSet(hashMb_, hashMax_, platform::PhysicalMemoryBytes());
            setup += "setoption name Hash value " + std::to_string(hash) + "\n";
        }
        // One line is what an engine gives unasked, so the option is needed only for more.
        if (hasMultiPv_ && lines_ > 1)
            setup += "setoption name MultiPV value " + std::to_string(lines_) + "\n";
        // The phase changes before the write, so that a Failed set inside Send is not overwritten.
        phase_ = Phase::Readying;
        deadline_ = Clock::now() + timeouts_.ready;
        Send(setup + "isready\n");
        changed_ = true;
    } else if (first == "readyok" && phase_ == Phase::Readying) {
        phase_ = Phase::Ready;
        changed_ = true;
        // A position asked for during the start has waited in fen_ and go_.
        if (searchWanted_) StartSearch();
    }
    // Anything else is not part of the conversation and is ignored.
}

// Reads what the engine has written, without waiting for more, then checks the deadlines. Returns
// whether anything to show has changed since the last call, and must be called regularly, as no
// answer or timeout is noticed elsewhere.
bool UciClient::Poll() {
    // Time in which nobody looked (a long command of the window) is not held against the
    // engine: its deadlines move on by that much.
    const Clock::time_point start = Clock::now();
    if (lastPoll_ != Clock::time_point{} && start - lastPoll_ > kPollGap) {
        const auto gap = start - lastPoll_;
        deadline_ += gap;
        if (stopSentAt_) *stopSentAt_ += gap;
    }
    lastPoll_ = start;
    if (process_.Started() && phase_ != Phase::Failed) {
        std::string chunk;
        const bool open = process_.ReadAvailable(chunk);
        // A line may arrive in pieces over several polls; input_ holds the unfinished part.
        for (char c : chunk) {
            if (c == '\n') {
                if (!skippingLongLine_) HandleLine(input_);
                input_.clear();
                skippingLongLine_ = false;
                // Handling a line can write, and a failed write ends the conversation; the rest of
                // the chunk is dropped.
                if (phase_ == Phase::Failed) break;
            } else if (!skippingLongLine_) {
                input_ += c;
                if (input_.size() > kLongestLine) {
                    input_.clear();
                    // The remainder up to the next line end is skipped as well, or its tail would
                    // be read as a line of its own.
                    skippingLongLine_ = true;
                }
            }
        }
        // Checked after the lines are handled, so an answer that was already there to read counts
        // even if it is read late.
        const Clock::time_point now = Clock::now();
        if (phase_ == Phase::Quitting) {
            // Here the end of the process is what was asked for, not a failure.
            if (process_.Reaped()) {
                phase_ = Phase::Off;
                changed_ = true;
            } else if (now > deadline_) {
                process_.Kill();
                phase_ = Phase::Off;
                changed_ = true;
            }
        } else if (phase_ != Phase::Failed) {
            if (!open || process_.Reaped())
                Fail("The engine ended unexpectedly.");
            else if (phase_ == Phase::Starting && now > deadline_)
                Fail("The engine did not answer at start.");
            else if (phase_ == Phase::Readying && now > deadline_)
                Fail("The engine did not get ready.");
            else if (stopSentAt_ && now - *stopSentAt_ > timeouts_.stop)
                Fail("The engine did not answer stop.");
        }
    }
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

void UciClient::Fail(const std::string& why) {
    // The first reason is kept; whatever goes wrong afterwards is a consequence of it.
    if (phase_ == Phase::Failed) return;
    process_.Kill();
    phase_ = Phase::Failed;
    failure_ = why;
    searchWanted_ = false;
    fen_.clear();
    report_ = EngineReport{};
    otherLines_.clear();
    finished_ = false;
    // The killed engine answers nothing more, so no bestmove and no stop may stay owed.
    owedBestMoves_ = 0;
    stopsOwed_ = 0;
    stopSentAt_.reset();
    changed_ = true;
}

// Asks the engine to go and returns at once; Poll sees it end or kills it after the deadline, and
// Quit does the same while waiting.
void UciClient::BeginQuit() {
    if (!process_.Started()) {
        if (phase_ != Phase::Failed) phase_ = Phase::Off;
        return;
    }
    // A second call does not move the deadline.
    if (phase_ == Phase::Quitting) return;
    // Written directly: a failure to write only means the engine is already going.
    process_.Write(searchWanted_ ? "stop\nquit\n" : "quit\n");
    searchWanted_ = false;
    fen_.clear();
    phase_ = Phase::Quitting;
    deadline_ = Clock::now() + timeouts_.quit;
    changed_ = true;
}

// Blocks until the engine has ended or the deadline passes, then kills it. After an earlier
// BeginQuit only the rest of that time is waited. A Failed phase stays Failed when no process was
// left to quit.
void UciClient::Quit() {
    BeginQuit();
    while (process_.Started() && !process_.Reaped() && Clock::now() < deadline_) {
        std::string ignored;
        process_.ReadAvailable(ignored);  // an engine blocked on a full output can go on
        process_.WaitReadable(10);
    }
    process_.Kill();
    if (phase_ == Phase::Quitting) phase_ = Phase::Off;
}

void UciClient::NewGame() {
    // While the engine starts or gets ready it has seen no position of the old game.
    if (phase_ != Phase::Ready) return;
    // The stop goes out before "ucinewgame". A position given from now on is stored and searched
    // at "readyok".
    if (searchWanted_) Pause();
    phase_ = Phase::Readying;
    deadline_ = Clock::now() + timeouts_.ready;
    changed_ = true;
    Send("ucinewgame\nisready\n");
}

void UciClient::SetLines(int lines) {
    lines = std::clamp(lines, 1, kMaxEngineLines);
    if (lines == lines_) return;
    lines_ = lines;
    otherLines_.clear();
    changed_ = true;
    // While the engine is Starting the number is only kept, and "uciok" sends it. Without the
    // MultiPV option nothing is sent, and the engine goes on giving one line.
    if (!hasMultiPv_ || (phase_ != Phase::Ready && phase_ != Phase::Readying)) return;
    const std::string option = "setoption name MultiPV value " + std::to_string(lines) + "\n";
    // An engine takes options only between searches: the search is stopped and made again.
    if (phase_ == Phase::Ready && searchWanted_) {
        ++stopsOwed_;
        if (!stopSentAt_) stopSentAt_ = Clock::now();
        Send("stop\n" + option);
        // Uses the stored fen_ and go_, so a limited search begins again with its full limit.
        StartSearch();
    } else {
        Send(option);
    }
}

const EngineReport& UciClient::Report(int index) const {
    // Static, so the reference returned for an index without a report stays valid.
    static const EngineReport kNone;
    if (index == 0) return report_;
    const std::size_t k = static_cast<std::size_t>(index - 1);
    // An index of 0 is handled above, and a negative one wraps to a huge k, which the first test
    // keeps from being used.
    return index > 0 && k < otherLines_.size() ? otherLines_[k] : kNone;
}

// Only waits; the output is read and handled by the next Poll.
void UciClient::WaitForOutput(int ms) {
    if (process_.Started()) process_.WaitReadable(ms);
}

std::string UciClient::TakeFailure() {
    std::string f;
    // Hands the message over once: a second call gives an empty string, while the phase stays
    // Failed.
    f.swap(failure_);
    return f;
}

}  // namespace engine
