#pragma once

#include "app/Desktop.h"
#include "framework/host/ScriptRunner.h"

namespace app
{

// Frames a scripted drag takes between its press and its release.
constexpr int DragMoveFrames = 10;

// The script commands that work on the screen:
//   screenshot FILE       a PNG of the frame as it stands
//   drag X1 Y1 X2 Y2      a finger pressed at (X1, Y1), moved to (X2, Y2) over DragMoveFrames frames and
//                         lifted there; pixels of the 1080 x 1920 screen from its top-left corner, y
//                         down, as in screenshots
void RegisterDesktopCommands(framework::ScriptRunner& runner, Desktop& desktop,
                             engine::Application& application);

} // namespace app
