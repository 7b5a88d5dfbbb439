// Round trips of real PGN files through the program's writing, read back by an independent
// reader. For every PGN file of a folder:
// - every game is exported with a multiple export with no criteria (annotrix-tool export);
// - a few games (the first, one in the middle, the last) are revised unedited, each in a
//   fresh copy (annotrix-tool revise --anyway, the program's own revision);
// and each game written is compared with the same game of the original file:
// - its tag pairs, read by the plain tag-pair grammar below, are the ones the original had
//   (name, value, order): an export writes them behind the seven roster tags it always writes
//   first, a revision of an unedited game writes the game's own bytes;
// - the program's own replay (annotrix-tool fens) gives the same positions, and chess.js,
//   whenever it can replay the original, ends it in the same position after as many moves;
// - in a revised file every byte before and after the revised game is unchanged.
// Usage: node roundtrip.mjs ANNOTRIX-TOOL PGN-FOLDER
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Chess } from 'chess.js';

const [tool, folder] = process.argv.slice(2);
if (!tool || !folder) {
  console.error('usage: node roundtrip.mjs ANNOTRIX-TOOL PGN-FOLDER');
  process.exit(2);
}

let failures = 0;
let checks = 0;
function fail(where, what) {
  failures++;
  if (failures <= 40) console.log(`FAIL ${where}: ${what}`);
}

function run(args) {
  return execFileSync(tool, args, { encoding: 'latin1', maxBuffer: 1 << 30, stdio: ['ignore', 'pipe', 'pipe'] });
}

// Bytes as a string of one character per byte, so that any text compares byte for byte.
const readBytes = (file) => fs.readFileSync(file).toString('latin1');

// The games of a file as the program's index delimits them: [first byte, next game's first byte).
function indexOf(file) {
  const games = [];
  for (const line of run(['index', file]).split('\n')) {
    const f = line.split('\t');
    if (f.length === 3) games.push(Number(f[1]));
  }
  return games;
}

function slices(bytes, firsts) {
  return firsts.map((first, i) => bytes.slice(first - 1, i + 1 < firsts.length ? firsts[i + 1] - 1 : bytes.length));
}

// Per game: the positions the program's replay stores, and whether it stopped on an error.
function programReplay(file) {
  const games = new Map();
  for (const line of run(['fens', file]).split('\n')) {
    const [game, ply, rest] = line.split('\t');
    if (rest === undefined) continue;
    if (!games.has(game)) games.set(game, { fens: [], error: false });
    if (ply === 'error') games.get(game).error = true;
    else games.get(game).fens.push(rest);
  }
  return games;
}

const lineEndRe = /\r\n|\r|\n/;
// A tag pair: "[", a name, a quoted string with \" and \\ escapes, and the rest of the line
// up to a "]" (PGN's tokens need no blank between them).
const tagLineRe = /^[ \t]*\[[ \t]*([A-Za-z0-9_]+)[ \t]*"((?:[^"\\]|\\.)*)"[^\]]*\]/;

// The tag pairs of a game's header: the tag lines before its first movetext line.
function tagsOf(text) {
  const tags = [];
  for (const line of text.replace(/^\xEF\xBB\xBF/, '').split(lineEndRe)) {
    if (line.trim() === '' || line.startsWith('%')) continue;
    const m = tagLineRe.exec(line);
    if (!m) break;
    tags.push([m[1], m[2].replace(/\\(["\\])/g, '$1').replace(/^[ \t]+|[ \t]+$/g, '')]);
  }
  return tags;
}

const same = (a, b) => a.toUpperCase() === b.toUpperCase();
const boxTags = ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result', 'ECO', 'WhiteElo', 'BlackElo'];

// What the program writes for a game with these tags, left unedited.
function expectedTags(orig) {
  const last = (name) => { let v; for (const [n, val] of orig) if (same(n, name)) v = val; return v; };
  const first = (name) => orig.find(([n]) => same(n, name));
  const out = [];
  for (const name of ['Event', 'Site', 'Date', 'Round', 'White', 'Black']) out.push([name, last(name) ?? '']);
  const result = last('Result');
  out.push(['Result', ['1-0', '0-1', '1/2-1/2'].includes(result) ? result : '*']);
  for (const name of ['ECO', 'WhiteElo', 'BlackElo']) {
    const had = first(name);
    if (had) out.push([had[0], last(name)]);
  }
  const setUp = last('SetUp') === '1';
  if (setUp) {
    out.push([first('SetUp')[0], '1']);
    out.push(['FEN', last('FEN') ?? '']);
  }
  for (const [n, v] of orig) {
    if (boxTags.some((b) => same(b, n))) continue;
    if (setUp && (same(n, 'SetUp') || same(n, 'FEN'))) continue;
    out.push([n, v]);
  }
  return out;
}

// What chess.js makes of a game: its last position (a full FEN, so with the move number) and
// the half-moves played to reach it, or null when it cannot replay the text. The program's own
// replay compares every position; chess.js only the end, which is all its speed allows.
function chessJsGame(text) {
  const chess = new Chess();
  try {
    chess.loadPgn(text.replace(/^\xEF\xBB\xBF/, ''), { strict: false });
  } catch {
    return null;
  }
  const plyOf = (fen) => {
    const f = fen.split(' ');
    return (Number(f[5]) - 1) * 2 + (f[1] === 'b' ? 1 : 0);
  };
  const start = chess.getHeaders().FEN ?? new Chess().fen();
  const end = chess.fen();
  return { end, plies: plyOf(end) - plyOf(start) };
}

const chessJsCache = new Map();
function chessJsOriginal(key, text) {
  if (!chessJsCache.has(key)) chessJsCache.set(key, chessJsGame(text));
  return chessJsCache.get(key);
}

function compareGame(where, key, orig, written, origReplay, writtenReplay, tagsWanted = expectedTags) {
  checks++;
  const want = tagsWanted(tagsOf(orig));
  const got = tagsOf(written);
  const chessOrig = chessJsOriginal(key, orig);
  const chessWritten = chessOrig ? chessJsGame(written) : null;
  // A PlyCount is written with the count of the moves written; chess.js counts them too.
  const plyIndex = want.findIndex(([n]) => same(n, 'PlyCount'));
  if (plyIndex >= 0 && chessWritten) want[plyIndex] = [want[plyIndex][0], String(chessWritten.plies)];
  if (plyIndex >= 0 && !chessWritten && got[plyIndex]) want[plyIndex] = got[plyIndex];
  if (JSON.stringify(want) !== JSON.stringify(got)) {
    fail(where, `tags differ:\n  want ${JSON.stringify(want)}\n  got  ${JSON.stringify(got)}`);
  }
  if (chessOrig && JSON.stringify(chessOrig) !== JSON.stringify(chessWritten)) {
    fail(where, `chess.js ends the original at ${chessOrig.end}, the written game at ${chessWritten ? chessWritten.end : 'an error'}`);
  }
  if (!origReplay || !writtenReplay) {
    fail(where, 'the program replays no positions');
  } else if (JSON.stringify(origReplay) !== JSON.stringify(writtenReplay)) {
    fail(where, `the program replays ${origReplay.fens.length} positions (error ${origReplay.error}) of the original, ${writtenReplay.fens.length} (error ${writtenReplay.error}) of the written game`);
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'annotrix-roundtrip-'));
try {
  for (const name of fs.readdirSync(folder).filter((f) => f.toLowerCase().endsWith('.pgn')).sort()) {
    chessJsCache.clear();
    const source = path.join(folder, name);
    const original = path.join(work, name);
    fs.copyFileSync(source, original);
    fs.chmodSync(original, 0o644);
    const bytes = readBytes(original);
    const firsts = indexOf(original);
    const games = slices(bytes, firsts);
    const replay = programReplay(original);

    // Every game through a multiple export.
    const exported = path.join(work, 'export.pgn');
    fs.rmSync(exported, { force: true });
    run(['export', original, exported]);
    const out = fs.existsSync(exported) ? readBytes(exported) : '';
    const outGames = slices(out, indexOf(exported));
    const outReplay = programReplay(exported);
    if (outGames.length !== games.length) {
      fail(name, `export holds ${outGames.length} games, the file ${games.length}`);
    } else {
      games.forEach((g, i) => compareGame(`${name} export game ${i + 1}`, i, g, outGames[i],
                                          replay.get(String(i + 1)), outReplay.get(String(i + 1))));
    }

    // A few games revised unedited, each in a fresh copy.
    const chosen = [...new Set([1, Math.ceil(games.length / 2), games.length])].filter((n) => n >= 1 && n <= games.length);
    for (const n of chosen) {
      const copy = path.join(work, `revise-${name}`);
      fs.copyFileSync(original, copy);
      run(['revise', copy, String(n), '--anyway']);
      const revised = readBytes(copy);
      const before = bytes.slice(0, firsts[n - 1] - 1);
      const after = n < games.length ? bytes.slice(firsts[n] - 1) : '';
      const where = `${name} revise game ${n}`;
      if (!revised.startsWith(before) || !revised.endsWith(after) || revised.length < before.length + after.length) {
        fail(where, 'the bytes of the other games changed');
        continue;
      }
      const written = revised.slice(before.length, revised.length - after.length);
      const revisedReplay = programReplay(copy);
      const revisedGames = indexOf(copy);
      if (revisedGames.length !== games.length) fail(where, `${revisedGames.length} games after the revision`);
      // Unedited, the game keeps its own bytes, and so its tags as they stood.
      if (written !== games[n - 1]) fail(where, 'the unedited game was not written as its own bytes');
      compareGame(where, n - 1, games[n - 1], written, replay.get(String(n)), revisedReplay.get(String(n)),
                  (tags) => tags);
      for (const file of fs.readdirSync(work)) {
        if (/\.(TMP|BAK)$/.test(file)) fail(where, `${file} was left behind`);
      }
    }
  }
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`round trips: ${checks - failures} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
