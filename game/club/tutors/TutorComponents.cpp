#include "game/club/tutors/TutorComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/club/tutors/ExcerciseArea.h"
#include "game/club/tutors/ExcerciseTutorItem.h"
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/Librarian.h"
#include "game/club/tutors/LibraryForm.h"
#include "game/club/tutors/LibrayArenaItem.h"
#include "game/club/tutors/NewAnimationForm.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/WriteArea.h"
#include "game/club/tutors/WriteAreaItem.h"

namespace Pavondel2
{

void RegisterTutorComponents()
{
    engine::ComponentRegistry::Register<ExcerciseArea>("ExcerciseArea");
    engine::ComponentRegistry::Register<ExcerciseTutorItem>("ExcerciseTutorItem");
    engine::ComponentRegistry::Register<ExclusiveArea>("ExclusiveArea");
    engine::ComponentRegistry::Register<Librarian>("Librarian");
    engine::ComponentRegistry::Register<LibraryForm>("LibraryForm");
    engine::ComponentRegistry::Register<LibrayArenaItem>("LibrayArenaItem");
    engine::ComponentRegistry::Register<NewAnimationForm>("NewAnimationForm");
    engine::ComponentRegistry::Register<Tutor>("Tutor");
    engine::ComponentRegistry::Register<WriteArea>("WriteArea");
    engine::ComponentRegistry::Register<WriteAreaItem>("WriteAreaItem");
}

} // namespace Pavondel2
