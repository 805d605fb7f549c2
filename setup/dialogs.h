// The setup program's dialog toolkit: modal message boxes with an Ok
// button, Yes/No questions and a text-entry box that save the screen under
// them and put it back when they close; framed caption boxes, a multi-line
// text panel, option buttons and a timed wait for a click. They draw with
// the engine in whatever mode it runs and in the current font.
#pragma once

#include <cstddef>

// The fill and text colours of every box the setup program draws.
constexpr int kSetupFill = 6, kSetupText = 1;

// The answers of AskYesNo.
enum YesNoAnswer { AnswerNo = 0, AnswerYes = 1, AnswerRightButton = 2 };

// Waits for a click on Ok or any key; the keys waiting then are dropped.
void ShowMessage(int x, int y, int w, int h, const char* text, int fill, int textColour);
// Answered by a left click on a button or by the right button; keys do not
// answer.
int AskYesNo(int x, int y, int w, int h, const char* text, int fill, int textColour);
// Edits the text in the buffer (start text in, entry out; at most 50
// characters and the buffer's own size); returns 0.
int AskText(int x, int y, int w, int h, char* text, size_t capacity, int fill, int textColour);
// A framed box with the caption in its middle, or near its top.
void DrawTitledBox(int x, int y, int w, int h, const char* caption, int fill, int textColour);
void DrawCaptionBox(int x, int y, int w, int h, const char* caption, int fill, int textColour);
// A framed panel with a centred text; each call redraws it whole.
void DrawTextPanel(int x, int y, int w, int h, const char* text, int fill, int textColour);
// An option button, filled when selected is 1.
void DrawButton(int x, int y, int w, int h, int selected);
// Up to count tries 5 frames apart: the buttons of the first click, or 0.
int WaitOrClick(int count);
// Polls the mouse until no button is down.
void WaitForRelease();
