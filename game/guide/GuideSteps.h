#pragma once

#include "engine/sequence/Sequence.h"

namespace Pavondel2
{

class GuideStep;

// The sequences of the first club's tutorial steps, run by the guide after each step's entry wait.
// Each ends with GuideStep::End, which saves the next step.

// Step 0: build the first arena on the first plot.
engine::Sequence Step1Cor(GuideStep& step);
// Step 1: a first visitor registers and trains; its arena's teaching income is raised.
engine::Sequence Step2Cor(GuideStep& step);
// Step 2: the first reception desk is upgraded.
engine::Sequence Step3Cor(GuideStep& step);
// Step 3: recruiting is upgraded.
engine::Sequence Step4Cor(GuideStep& step);
// Step 4: the quest button is shown and the quest form opened.
engine::Sequence StepTaskCor(GuideStep& step);

// Steps 5 to 11 in the first club: a visitor joins the inner pool, trainees are switched, the
// adventure map, a sculpture bonus, the robbers and the map of club locations.
engine::Sequence Step5Cor(GuideStep& step);
engine::Sequence Step6Cor(GuideStep& step);
engine::Sequence Step7Cor(GuideStep& step);
engine::Sequence Step8Cor(GuideStep& step);
engine::Sequence StepRobberCor(GuideStep& step);
engine::Sequence Step10Cor(GuideStep& step);

// Steps 12 and 15 (tutors), 13 (a first battle), 14 (exercise with a book), 16 (the challenger), 17
// (copying a book), 18 (combining books) and 19 (the library).
engine::Sequence StepUnlockTutorCor(GuideStep& step);
engine::Sequence StepBattleCor(GuideStep& step);
engine::Sequence StepExcerciseCor(GuideStep& step);
engine::Sequence StepUpgradeTutorCor(GuideStep& step);
engine::Sequence StepKickCor(GuideStep& step);
engine::Sequence StepWriteCor(GuideStep& step);
engine::Sequence StepCombineCor(GuideStep& step);
engine::Sequence Step11Cor(GuideStep& step);

// The story step (no number): the story page is opened and its second book chosen; an open book's
// reward is claimed, a locked book's condition shown. Sets "HasGuidedStory".
engine::Sequence StepStoryCor(GuideStep& step);

} // namespace Pavondel2
