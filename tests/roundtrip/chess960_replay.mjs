// Every move of a Chess960 PGN file replayed by annotrix-tool, checked position by position
// against stockfish in Chess960 mode: from each stored position, exactly one of stockfish's
// legal moves must lead to the next stored one (placement, side to move, castling rights by
// their rooks' files, and the move counters). Stockfish writes castling as Shredder-FEN and
// we may write X-FEN, so both are compared as the set of rooks they name.
// Usage: node chess960_replay.mjs ANNOTRIX_TOOL STOCKFISH FILE.pgn
import { execFileSync, spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

const [tool, stockfishPath, pgn] = process.argv.slice(2);

// One stockfish process, asked one batch of commands at a time.
const engine = spawn(stockfishPath, [], { stdio: ['pipe', 'pipe', 'ignore'] });
const lines = createInterface({ input: engine.stdout });
let waiting = null;
let collected = [];
lines.on('line', (line) => {
    collected.push(line);
    if (waiting && waiting.until.test(line)) {
        const done = waiting;
        waiting = null;
        const out = collected;
        collected = [];
        done.resolve(out);
    }
});
function ask(commands, until) {
    return new Promise((resolve) => {
        waiting = { until, resolve };
        engine.stdin.write(commands.join('\n') + '\n');
    });
}

function board(placement) {
    const rows = placement.split('/').map((row) => row.replace(/[1-8]/g, (d) => '.'.repeat(Number(d))));
    return rows;  // rows[0] is rank 8
}

// The castling field as the sorted set of rooks it names, "W7" style (colour, file).
function castlingRooks(fen) {
    const [placement, , field] = fen.split(' ');
    if (field === '-') return '';
    const rows = board(placement);
    const rooks = [];
    for (const c of field) {
        const white = c === c.toUpperCase();
        const row = white ? rows[7] : rows[0];
        const king = row.indexOf(white ? 'K' : 'k');
        const rook = white ? 'R' : 'r';
        const lower = c.toLowerCase();
        let file = -1;
        if (lower === 'k') for (let f = 7; f > king && file < 0; --f) { if (row[f] === rook) file = f; }
        else if (lower === 'q') for (let f = 0; f < king && file < 0; ++f) { if (row[f] === rook) file = f; }
        else file = lower.charCodeAt(0) - 97;
        rooks.push((white ? 'W' : 'B') + file);
    }
    return rooks.sort().join(',');
}

function comparable(fen) {
    const f = fen.trim().split(/\s+/);
    return [f[0], f[1], castlingRooks(fen), f[4], f[5]].join(' ');
}

const games = new Map();
let failures = 0;
for (const line of execFileSync(tool, ['fens', pgn], { encoding: 'utf8', maxBuffer: 1 << 28 }).split('\n')) {
    if (!line) continue;
    const [game, ply, fen] = line.split('\t');
    if (ply === 'error') {
        console.log(`FAIL: game ${game}: ${fen}`);
        ++failures;
        continue;
    }
    if (!games.has(game)) games.set(game, []);
    games.get(game).push(fen);
}

await ask(['uci', 'setoption name UCI_Chess960 value true', 'isready'], /^readyok/);
let moves = 0, castlings = 0;
for (const [game, fens] of games) {
    for (let k = 0; k + 1 < fens.length; ++k) {
        const out = await ask([`position fen ${fens[k]}`, 'go perft 1'], /^Nodes searched/);
        const legal = out.map((l) => l.match(/^([a-h][1-8][a-h][1-8][qrbn]?): 1$/)).filter(Boolean).map((m) => m[1]);
        const want = comparable(fens[k + 1]);
        const matching = [];
        for (const move of legal) {
            const shown = await ask([`position fen ${fens[k]} moves ${move}`, 'd'], /^Checkers:/);
            const fenLine = shown.find((l) => l.startsWith('Fen: '));
            if (fenLine && comparable(fenLine.slice(5)) === want) matching.push(move);
        }
        if (matching.length !== 1) {
            console.log(`FAIL: game ${game} ply ${k + 1}: ${matching.length} legal moves of stockfish lead from\n  ${fens[k]}\nto\n  ${fens[k + 1]}`);
            ++failures;
            break;
        }
        ++moves;
        // A king that takes its own rook is a castling in stockfish's Chess960 notation.
        const [from, to] = [matching[0].slice(0, 2), matching[0].slice(2, 4)];
        const rows = board(fens[k].split(' ')[0]);
        const at = (sq) => rows[8 - Number(sq[1])][sq.charCodeAt(0) - 97];
        if (at(from).toLowerCase() === 'k' && at(to).toLowerCase() === 'r' &&
            (at(from) === 'K') === (at(to) === 'R')) ++castlings;
    }
}
engine.stdin.write('quit\n');
console.log(`${games.size} games, ${moves} moves (${castlings} castlings) checked against stockfish, ${failures} failures`);
process.exit(failures === 0 && moves > 0 ? 0 : 1);
