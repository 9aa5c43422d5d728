// WebPage: the canvas, its WebGL 1 context, the keys and the page around the show. The page
// (index.html) asks the question, goes full screen and shows the end; this module tells it
// what state the show is in and hears Escape and the leaving of full screen. The JavaScript
// that speaks to the page is web_page.js.
#pragma once

namespace WebPage {

// The page learns their numbers from the module (web_page.js), with the first state it is told.
enum class ShowState { Ready, Running, Over, Failed };

// A WebGL 1 context on the canvas, made current, its drawing buffer 1024 × 768 until
// fitCanvas. keepPicture keeps the drawing buffer after it is shown (for stills). False, with
// one line on stderr, without WebGL.
bool createContext(bool keepPicture);
// Gives the canvas's drawing buffer the pixels it covers on the screen (its CSS size ×
// devicePixelRatio) and returns that size; the buffer is only touched when the size changed.
void fitCanvas(int* width, int* height);
// Gives the canvas's drawing buffer exactly width × height pixels (a video's frames).
void setCanvasSize(int width, int height);
// Escape pressed, or full screen left, since the show started running.
bool quitRequested();
// The browser took the WebGL context away (a GPU reset, too many contexts); it stays lost.
bool contextLost();
void clearQuit();
void tellState(ShowState state);
// The show cannot run: the page shows its failure notice with this one line under it, also
// in stepped mode, and the title becomes "failed: " and the line.
void tellFailure(const char* line);
// A link the module cannot follow, or a still it cannot draw: the line on stderr and, as
// tellFailure, on the page.
void refuse(const char* line);
// Lets the page time the frames it shows.
void tellFrameDrawn();
void setTitle(const char* title);

}
