#pragma once
// What a screen reader finds in the window. With the labels gone into one
// painted widget, the window itself tells what they told: the window named
// by its caption, and as its two children the score labels, score(0) reading
// "SCORE" and score(1) the score, both read from the scene.

namespace snoutsum::qt {

class Form1;

// The children's order: the caption stands above the score.
inline constexpr int kScoreCaptionChild = 0;
inline constexpr int kScoreValueChild = 1;

// Lets Qt's accessibility ask here for a Form1's interface. Once is enough;
// later calls do nothing.
void installFormAccessibility();

// Tells a screen reader that score(1) reads something new.
void announceScoreChanged(Form1& form);

} // namespace snoutsum::qt
