// annotrix-tool annotate IN OUT [--nodes N | --movetime MS] [--engines P] [--games A-B]
// [--engine CMD] [--resume]: every game of IN (or games A to B) annotated by a UCI engine, as
// Edit > Annotate Game with Engine does for one, and written to OUT in the order of IN. P
// engines (one per core unless told) with one thread each work side by side. SIGINT or SIGTERM
// ends the run with every finished game written; --resume continues an OUT that a stopped or
// killed run left, after its last complete game.
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/configuration.h"
#include "core/file_locations.h"
#include "engine/engine_settings.h"
#include "pgn/discard_position_store.h"
#include "pgn/game_loader.h"
#include "platform/cpu_count.h"
#include "platform/file_access.h"
#include "platform/file_status.h"
#include "platform/quit_signals.h"
#include "tool/annotate_games.h"
#include "tool/commands.h"
#include "tool/escaped_text.h"
#include "tool/indexed_pgn.h"

namespace {

constexpr const char* kUsage =
    "usage: annotrix-tool annotate IN OUT [--nodes N | --movetime MS] [--engines P] "
    "[--games A-B] [--engine CMD] [--resume]";
constexpr int kBatchHashMb = 16;  // a search to a node count or a short time needs no more

int Fail(const std::string& message) {
    std::fprintf(stderr, "annotrix-tool: %s\n", Escaped(message).c_str());
    return 1;
}

int Usage(const std::string& why) {
    if (!why.empty()) std::fprintf(stderr, "annotrix-tool: %s\n", Escaped(why).c_str());
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

bool ParsePositive(const std::string& text, long long& value) {
    std::int64_t n = 0;
    if (!ParseGameNumber(text, n)) return false;
    value = n;
    return true;
}

struct AnnotateArgs {
    std::string in, out;
    long long nodes = 0, movetime = 0, engines = 0, first = 0, last = 0;
    std::string engine;
    bool hasEngine = false;
    bool resume = false;
};

std::string ParseArgs(const std::vector<std::string>& args, AnnotateArgs& a) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        const bool valued = w == "--nodes" || w == "--movetime" || w == "--engines" ||
                            w == "--games" || w == "--engine";
        if (valued && i + 1 >= args.size()) return w + " needs a value";
        const std::string value = valued ? args[++i] : "";
        if (w == "--nodes" && !ParsePositive(value, a.nodes))
            return "'" + value + "' is not a node count";
        if (w == "--movetime" && !ParsePositive(value, a.movetime))
            return "'" + value + "' is not a time in milliseconds";
        if (w == "--engines" && !ParsePositive(value, a.engines))
            return "'" + value + "' is not a number of engines";
        if (w == "--games") {
            const std::size_t dash = value.find('-');
            const std::string from = value.substr(0, dash);
            const std::string to = dash == std::string::npos ? from : value.substr(dash + 1);
            if (!ParsePositive(from, a.first) || !ParsePositive(to, a.last) || a.last < a.first)
                return "'" + value + "' is not a range of games (A-B)";
        }
        if (w == "--engine") {
            a.engine = value;
            a.hasEngine = true;
        }
        if (w == "--resume") a.resume = true;
        if (!valued && w != "--resume") {
            if (w.starts_with("--")) return "unknown option " + w;
            files.push_back(w);
        }
    }
    if (files.size() != 2) return "";
    if (a.nodes > 0 && a.movetime > 0) return "give --nodes or --movetime, not both";
    if (a.movetime > 24LL * 3600 * 1000)
        return "'" + std::to_string(a.movetime) + "' milliseconds is too long a search";
    a.in = files[0];
    a.out = files[1];
    return "ok";
}

// The engine settings of the program's settings file, read without writing anything.
core::Settings ProgramSettings(platform::TempDir& dir) {
    const core::FileLocations where = core::FindFileLocations(dir);
    for (const std::string& path : {where.ConfigFilePath, where.ConfigSeedPath}) {
        std::string bytes;
        if (!path.empty() &&
            platform::ReadSmallRegularFile(path, core::kMaxConfigurationBytes, bytes).empty())
            return core::ParseConfiguration(bytes);
    }
    return {};
}

bool EndsWithBlankLine(const platform::ByteFile& file) {
    const std::int64_t size = file.Size();
    char tail[4] = {};
    const std::int64_t n = std::min<std::int64_t>(size, 4);
    if (file.ReadAt(size - n, tail, static_cast<std::size_t>(n)) != n) return false;
    const std::string t(tail, static_cast<std::size_t>(n));
    return t.ends_with("\n\n") || t.ends_with("\r\r") || t.ends_with("\r\n\r\n");
}

bool HasMoves(const std::string& movetext) {
    return movetext.find_first_not_of(" \t\r\n") != std::string::npos;
}

// One text starts with the other.
bool PrefixAgrees(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    return a.compare(0, n, b, 0, n) == 0;
}

// How many of the job's games OUT already holds whole, after cutting off a game that a killed
// run left unfinished; -1 when OUT is no output of this job (said on stderr, nothing changed).
std::int64_t GamesDone(IndexedPgn& in, const AnnotateJob& job, const std::string& outPath) {
    IndexedPgn out;
    if (!IndexPgnForTool(outPath, out)) return -1;
    const std::int64_t count = out.indexed.gameCount;
    if (count > job.last - job.first + 1) {
        Fail(outPath + " holds more games than the games to annotate");
        return -1;
    }
    // The last game of OUT, whole or cut short, from its first byte.
    pgn::GameIndexRecord record;
    std::string error;
    if (count > 0 && !pgn::ReadGameIndexRecord(out.index, count, record, error)) {
        Fail(error);
        return -1;
    }
    const std::int64_t from = count > 0 ? record.FirstByte - 1 : 0;
    std::string tail(static_cast<std::size_t>(out.pgnFile.Size() - from), '\0');
    if (out.pgnFile.ReadAt(from, tail.data(), tail.size()) !=
        static_cast<std::int64_t>(tail.size())) {
        Fail("cannot read " + outPath);
        return -1;
    }
    // It must begin as the game of the input it stands for: its header (with the PlyCount an
    // edit of the moves writes), or, for a game annotation left alone, its very bytes.
    position::PositionBuffers buffers;
    pgn::DiscardPositionStore store;
    const std::int64_t sourceNumber = job.first + std::max<std::int64_t>(count, 1) - 1;
    const pgn::LoadedGame source =
        pgn::LoadGame(in.pgnFile, in.index, sourceNumber, buffers, store);
    if (!source.ok) {
        Fail("game " + std::to_string(sourceNumber) + " of the input cannot be read");
        return -1;
    }
    pgn::GameModel edited = source.model;
    edited.SetMovetext(edited.Movetext() + "\r\n");
    const std::string editedText = edited.GameText(job.lineEnd);
    const std::string editedHead =
        editedText.substr(0, editedText.size() - edited.MovetextText(job.lineEnd).size());
    if (!PrefixAgrees(tail, editedHead) &&
        !PrefixAgrees(tail, source.model.GameText(job.lineEnd))) {
        Fail(outPath + " does not hold the annotated games of the input; nothing written");
        return -1;
    }
    if (count > 0) {
        // Every game is written with a blank line after it, and its movetext has none: a game
        // cut short ends without one, or (cut after its header) without moves.
        const pgn::LoadedGame last = pgn::LoadGame(out.pgnFile, out.index, count, buffers, store);
        const bool whole = last.ok && EndsWithBlankLine(out.pgnFile) &&
                           (HasMoves(last.model.Movetext()) || !HasMoves(source.model.Movetext()));
        if (whole) return count;
    }
    out.pgnFile.Close();
    platform::AppendFile file;
    if (!file.Open(outPath) || !file.TruncateTo(from) || !file.Close()) {
        Fail("cannot cut the unfinished game off " + outPath + ": " + file.LastError());
        return -1;
    }
    std::fprintf(stderr, "annotrix-tool: the unfinished game %lld is annotated again\n",
                 static_cast<long long>(sourceNumber));
    return std::max<std::int64_t>(count - 1, 0);
}

}  // namespace

int RunAnnotateCommand(const std::vector<std::string>& args) {
    AnnotateArgs a;
    if (const std::string why = ParseArgs(args, a); why != "ok") return Usage(why);
    const bool outExists = platform::PathExists(a.out);
    if (outExists && !a.resume) return Fail(a.out + " already exists (--resume continues it)");
    // Writing into the file being read would cut its games off.
    if (outExists && platform::SameFile(a.in, a.out)) return Fail(a.out + " is the input file; nothing written");

    IndexedPgn in;
    if (!IndexPgnForTool(a.in, in)) return 1;
    AnnotateJob job;
    // A file without a line end gets LF lines.
    const pgn::PgnLineEnding ending = in.indexed.lineEnding;
    job.lineEnd = ending == pgn::kLineEndingNone ? "\n" : std::string(pgn::LineEndBytes(ending));
    job.first = a.first ? a.first : 1;
    job.last = a.last ? a.last : in.indexed.gameCount;
    if (job.last > in.indexed.gameCount) {
        return Fail(a.in + " holds " + std::to_string(in.indexed.gameCount) + " games, not " +
                    std::to_string(job.last));
    }
    if (a.nodes > 0)
        job.limit = {a.nodes, 0};
    else
        job.limit = {0, static_cast<int>(a.movetime > 0 ? a.movetime : 1000)};
    // One engine per CPU the process may use (its affinity mask, or ANNOTRIX_WORKERS).
    const int cores = platform::UsableCpuCount();
    job.engines = static_cast<int>(std::min<long long>(a.engines > 0 ? a.engines : cores, 256));

    const core::Settings settings = ProgramSettings(in.tempDir);
    const engine::EngineSettings engineSettings = engine::ReadEngineSettings(
        a.hasEngine ? std::optional<std::string>(a.engine) : settings.Engine, std::nullopt,
        settings.EngineHash);
    if (!engineSettings.problem.empty()) return Fail(engineSettings.problem);
    if (engineSettings.command.empty()) return Fail("no engine is named");
    job.engine = engineSettings.command;
    job.hashMb = settings.EngineHash ? engineSettings.hashMb : kBatchHashMb;

    if (outExists && job.last >= job.first && platform::StatusOf(a.out).size > 0) {
        const std::int64_t done = GamesDone(in, job, a.out);
        if (done < 0) return 1;
        job.first += done;
    }
    platform::AppendFile out;
    if (!out.Open(a.out)) return Fail("cannot write " + a.out + ": " + out.LastError());
    if (job.first > job.last)
        return out.Close() ? 0 : Fail("cannot write " + a.out + ": " + out.LastError());

    // A signal to end (see platform/quit_signals) stops the run between positions; the games
    // finished before it are written.
    const AnnotateOutcome outcome = AnnotateGames(in, job, out);
    const bool closed = out.Close();
    // A run that wrote nothing leaves no file it made behind it.
    if (!outExists && outcome.written == 0) platform::RemoveFileIfExists(a.out);
    if (!outcome.failure.empty()) return Fail(outcome.failure);
    if (!closed) return Fail("cannot write " + a.out + ": " + out.LastError());
    if (outcome.stopped) {
        std::fprintf(stderr,
                     "annotrix-tool: stopped; %lld games written to %s (--resume continues)\n",
                     static_cast<long long>(outcome.written), a.out.c_str());
        return 1;  // the signal's own status is given as the tool ends
    }
    return 0;
}
