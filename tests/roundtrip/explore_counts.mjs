// Checks the opening explorer's counts against chess.js: every game of each file is replayed
// with chess.js, each position of its first 80 plies counted once per game with the move first
// played from it, and the table annotrix-tool explore prints for chosen positions (the start,
// positions after 1 to 12 moves of real games, positions reached by different orders of moves)
// must equal the one counted here.
// Usage: node explore_counts.mjs ANNOTRIX_TOOL FILE.pgn...
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { Chess } from 'chess.js';

const [tool, ...files] = process.argv.slice(2);
if (!tool || files.length === 0) {
  console.error('usage: node explore_counts.mjs ANNOTRIX_TOOL FILE.pgn...');
  process.exit(2);
}
const kPlies = 80;
const kPositions = 100;

// Games as header tags and movetext: a tag line after movetext starts the next game.
function splitGames(text) {
  const games = [];
  let game = null;
  let inMoves = false;
  for (const raw of text.split(/\r\n|\r|\n/)) {
    const line = raw.trim();
    if (line.startsWith('%')) continue;
    const tag = /^\[(\w+)\s+"(.*)"\]$/.exec(line);
    if (tag && !(game && inMoves && game.braces > 0)) {
      if (!game || inMoves) { game = { tags: {}, moves: '', braces: 0 }; games.push(game); inMoves = false; }
      game.tags[tag[1].toLowerCase()] = tag[2];
      continue;
    }
    if (!line && !inMoves) continue;
    if (!game) { game = { tags: {}, moves: '', braces: 0 }; games.push(game); }
    inMoves = true;
    game.moves += raw + '\n';
    game.braces += (raw.match(/\{/g) || []).length - (raw.match(/\}/g) || []).length;
  }
  return games;
}

// The main line's SAN tokens: comments, variations, NAGs, move numbers and results removed.
function tokens(movetext) {
  let text = '';
  let depth = 0;
  for (let i = 0; i < movetext.length; i++) {
    const c = movetext[i];
    if (c === '{') { const end = movetext.indexOf('}', i); i = end < 0 ? movetext.length : end; text += ' '; continue; }
    if (c === ';') { const end = movetext.indexOf('\n', i); i = end < 0 ? movetext.length : end; continue; }
    if (c === '(') { depth++; continue; }
    if (c === ')') { depth--; continue; }
    if (depth === 0) text += c;
  }
  const out = [];
  for (let t of text.split(/\s+/)) {
    t = t.replace(/^\d+\.+/, '').replace(/[!?]+$/, '');
    if (!t || /^\$\d+$/.test(t) || /^\d+\.*$/.test(t)) continue;
    if (['1-0', '0-1', '1/2-1/2', '*'].includes(t)) break;
    if (/^(0-0-0|OOO|000)[+#]?$/.test(t)) t = 'O-O-O';
    else if (/^(0-0|OO|00)[+#]?$/.test(t)) t = 'O-O';
    t = t.replace(/^([a-h](?:x[a-h])?[18])([QRBN])/, '$1=$2');
    out.push(t);
  }
  return out;
}

const keyOf = (fen) => fen.split(' ').slice(0, 4).join(' ');
const rating = (v) => (/^\d{1,4}$/.test(v || '') ? Number(v) : 0);
const year = (d) => (/^\d{4}/.test(d || '') ? Number(d.slice(0, 4)) : 0);

let failures = 0;
let compared = 0;
for (const file of files) {
  const games = splitGames(readFileSync(file, 'latin1'));
  const table = new Map();   // key -> { fen, moves: Map(san -> counts), paths: Set }
  const candidates = [];
  games.forEach((g, n) => {
    const start = g.tags.setup === '1' && g.tags.fen ? g.tags.fen : undefined;
    let board;
    try { board = new Chess(start); } catch { return; }
    const result = g.tags.result;
    const facts = { w: result === '1-0', d: result === '1/2-1/2', b: result === '0-1',
                    white: rating(g.tags.whiteelo), black: rating(g.tags.blackelo), year: year(g.tags.date) };
    const seen = new Set();
    const played = [];
    const moves = tokens(g.moves);
    for (let ply = 0; ply <= kPlies && ply <= moves.length; ply++) {
      const fen = board.fen();
      const key = keyOf(fen);
      let san = null;
      if (ply < moves.length) {
        try { san = board.move(moves[ply]).san.replace(/[+#]$/, ''); } catch { san = null; }
      }
      if (!seen.has(key)) {
        seen.add(key);
        if (!table.has(key)) table.set(key, { fen, moves: new Map(), paths: new Set() });
        const entry = table.get(key);
        entry.paths.add(played.join(' '));  // more than one: reached by different orders of moves
        if (san) {
          const c = entry.moves.get(san) || { games: 0, w: 0, d: 0, b: 0, sum: 0, count: 0, year: 0 };
          c.games++; c.w += facts.w; c.d += facts.d; c.b += facts.b;
          const r = board.turn() === 'b' ? facts.white : facts.black;  // the mover, now that it moved
          if (r) { c.sum += r; c.count++; }
          c.year = Math.max(c.year, facts.year);
          entry.moves.set(san, c);
        }
        if (ply >= 2 && ply <= 24 && ply % 2 === 0 && n % 7 === 0) candidates.push(key);
      }
      if (!san) break;
      played.push(san);
    }
  });
  // The start, positions after 1..12 moves of every seventh game, and transpositions.
  const chosen = new Set();
  const startKey = keyOf(new Chess().fen());
  if (table.has(startKey)) chosen.add(startKey);
  const transposed = [...table.keys()].filter((k) => table.get(k).paths.size > 1 && table.get(k).moves.size > 0);
  for (const k of transposed.slice(0, 20)) chosen.add(k);
  for (const k of candidates) { if (chosen.size >= kPositions) break; chosen.add(k); }
  for (const key of chosen) {
    const entry = table.get(key);
    const expected = [...entry.moves.entries()]
      .sort((a, b) => b[1].games - a[1].games || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0))
      .map(([san, c]) => [san, c.games, c.w, c.d, c.b,
                          c.count ? Math.floor((c.sum + Math.floor(c.count / 2)) / c.count) : '-',
                          c.year || '-'].join('\t'));
    const out = execFileSync(tool, ['explore', file, entry.fen], { encoding: 'latin1' });
    const rows = out.split('\n').filter((l) => l).slice(1).map((l) => l.split('\t'));
    // The program qualifies a move whose twin is pinned (Nge2 where chess.js writes Ne2): the
    // same move, so each SAN is compared as chess.js writes it, and equal counts by that name.
    const sorted = rows.every((r, i) => i === 0 || Number(rows[i - 1][1]) >= Number(r[1]));
    const got = rows.map((r) => {
      let san = r[0];
      try { san = new Chess(entry.fen).move(san).san.replace(/[+#]$/, ''); } catch { san = `${san}?`; }
      return [san, ...r.slice(1)];
    }).sort((a, b) => Number(b[1]) - Number(a[1]) || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0))
      .map((r) => r.join('\t'));
    compared++;
    if (!sorted || got.join('\n') !== expected.join('\n')) {
      failures++;
      if (failures <= 10) {
        console.error(`${file}: ${entry.fen}\n  annotrix-tool:\n    ${got.join('\n    ')}\n  chess.js:\n    ${expected.join('\n    ')}`);
      }
    }
  }
  console.log(`${file}: ${games.length} games, ${chosen.size} positions compared (${Math.min(transposed.length, 20)} transposed)`);
}
console.log(`${compared} positions compared, ${failures} differ`);
process.exit(failures === 0 && compared > 0 ? 0 : 1);
