#pragma once

namespace framework
{
class ScriptRunner;
}

namespace Pavondel2
{

// The game's script commands for headless runs:
//   open FORM        opens the form of that UIFormId name as the game's code would, and waits until
//                    it is open
//   tap FORM/NAME    presses the part NAME of the open form FORM (its name anywhere in the form's
//                    tree; FORM/A/B looks for B under A): a button's click, a toggle switched on
//   tapobject NAME   taps the active scene object of that name (the middle of its collider) the way a
//                    finger would: down one frame, up the next
//   video completed|failed   the host's answer to the pending rewarded video
//   background SECONDS       the host reports that much time spent in the background
// An unknown form, part or object stops the run, naming it.
void RegisterScriptCommands(framework::ScriptRunner& runner);

} // namespace Pavondel2
