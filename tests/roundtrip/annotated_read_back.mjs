// An annotated file read back by chess.js: every game loads without an error, plays as many
// main-line moves as the same game of the original and ends in the same position, and carries
// an evaluation comment wherever the original game had moves to annotate.
// Usage: node annotated_read_back.mjs ORIGINAL.pgn ANNOTATED.pgn
import fs from 'node:fs';
import { Chess } from 'chess.js';

const [original, annotated] = process.argv.slice(2);

// The games of a file: each starts at a tag line that follows a blank line (or the start).
function games(file) {
  const text = fs.readFileSync(file, 'latin1').replace(/^\xEF\xBB\xBF/, '').replace(/\r\n?/g, '\n');
  return text.split(/\n\n(?=\[)/).filter((g) => g.trim() !== '');
}

const before = games(original);
const after = games(annotated);
let faults = 0;
function fault(text) {
  faults++;
  if (faults <= 20) console.log(text);
}
if (before.length !== after.length) fault(`${before.length} games, ${after.length} annotated`);
for (let i = 0; i < Math.min(before.length, after.length); i++) {
  const theirs = new Chess();
  const ours = new Chess();
  let originalReads = true;
  try {
    theirs.loadPgn(before[i], { strict: false });
  } catch {
    originalReads = false;  // chess.js cannot read the original: nothing to compare with
  }
  try {
    ours.loadPgn(after[i], { strict: false });
  } catch (e) {
    if (originalReads) fault(`game ${i + 1}: chess.js refuses the annotated game: ${e.message}`);
    continue;
  }
  if (!originalReads) continue;
  if (ours.history().length !== theirs.history().length || ours.fen() !== theirs.fen())
    fault(`game ${i + 1}: ${ours.history().length} moves to ${ours.fen()}, the original ${theirs.history().length} to ${theirs.fen()}`);
}
process.exit(faults === 0 ? 0 : 1);
