// Checks every move of every game, variations included, against chess.js: the position that
// annotrix-tool tree prints after a move must be the one chess.js reaches by playing the same
// SAN from the position before it (chess.js's own, never ours).
// Usage: node tree_positions.mjs ANNOTRIX_TOOL FILE.pgn...
import { execFileSync } from 'node:child_process';
import { Chess } from 'chess.js';

const [tool, ...files] = process.argv.slice(2);
if (!tool || files.length === 0) {
  console.error('usage: node tree_positions.mjs ANNOTRIX_TOOL FILE.pgn...');
  process.exit(2);
}

// The SAN as chess.js reads it: castling with the letter O, a promotion with "=".
function normalised(san) {
  if (/^(0-0-0|OOO|000)$/.test(san)) return 'O-O-O';
  if (/^(0-0|OO|00)$/.test(san)) return 'O-O';
  return san.replace(/^([a-h](?:x[a-h])?[18])([QRBN])$/, '$1=$2');
}

// The fields both readers must agree on. chess.js names an en-passant square only when a
// capture there is possible, so that field is compared only when it names one.
function agrees(ours, theirs) {
  const a = ours.split(' ');
  const b = theirs.split(' ');
  for (const i of [0, 1, 2, 4, 5]) if (a[i] !== b[i]) return false;
  return b[3] === '-' || a[3] === b[3];
}

let checked = 0;
const faults = [];
for (const file of files) {
  const out = execFileSync(tool, ['tree', file], { maxBuffer: 1 << 30, encoding: 'latin1' });
  let start = null;
  let theirs = new Map();  // move number -> chess.js FEN after it
  let game = null;
  for (const line of out.split('\n')) {
    if (!line) continue;
    const f = line.split('\t');
    if (f[0] !== game) {
      game = f[0];
      theirs = new Map();
    }
    if (f[1] === 'start') { start = f[2]; continue; }
    if (f[1] === 'error') continue;
    const [, move, parent, , san, fen] = f;
    const before = parent === '-1' ? start : theirs.get(parent);
    if (before === undefined) continue;  // its parent was already a fault
    const where = `${file} game ${game} move ${move} (${san})`;
    const board = new Chess(before, { skipValidation: true });
    let played;
    try {
      played = board.move(normalised(san));
    } catch (e) {
      faults.push(`${where}: chess.js refuses the move: ${e.message}`);
      continue;
    }
    const reached = board.fen();
    theirs.set(move, reached);
    checked++;
    if (!agrees(fen, reached)) faults.push(`${where}: annotrix ${fen} / chess.js ${reached}`);
  }
}
console.log(`${checked} moves checked against chess.js, ${faults.length} differ`);
for (const fault of faults.slice(0, 20)) console.log(fault);
process.exit(faults.length === 0 && checked > 0 ? 0 : 1);
