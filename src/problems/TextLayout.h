#pragma once

#include <QString>

namespace quenor {

// Display layout of a problem text. The text is one line of space-separated
// items; layout only inserts CR LF pairs, so removing them gives the text
// back. A "word" runs up to and including the first space after it (or the
// end of the text): it carries its trailing space, and a lone space is a word.

// Layout modes of gsMondaiBuild.
enum MondaiLayout : qint16 { LayoutAsIs = 0, LayoutWordWrap = 1, LayoutChunks = 2 };

// viSwitch 0: the text unchanged; 1: gsWordWrapBuild; 2: gsCharWrapBuild.
// Any other value shows "Error in:gsMondaiBuild viSwitch=<n>" and gives "".
QString gsMondaiBuild(const QString& vsText, qint16 viWidth, qint16 viSwitch);

// Greedy word wrap: a word goes on the current line while the line (trailing
// space included) stays within viWidth characters, else a CR LF comes first.
// A word longer than viWidth shows "Error in gsWordWrapBuild" CR LF
// "一行に入りきらない単語が含まれています。" and the lines built before it are
// returned.
QString gsWordWrapBuild(const QString& vsText, qint16 viWidth);

// Chunks of exactly viWidth characters joined by CR LF; the last chunk holds
// the rest (1 to viWidth characters). Never ends with CR LF. viWidth >= 1.
QString gsCharWrapBuild(const QString& vsText, qint16 viWidth);

// The word starting at the 1-based position viStart, with its trailing
// space; "" when viStart is past the end.
QString gsWordGet(const QString& vsText, qint16 viStart);

// Runs of non-space characters. Throws AppError (overflow) above 32767.
qint16 giWordCount(const QString& vsText);

}  // namespace quenor
