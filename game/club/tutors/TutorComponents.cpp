/*
 * Ties string names to the C++ classes behind them, so that a template naming a component can be
 * turned into an object of that class. A single function makes the registrations for the tutors'
 * part of the club: its areas, figures, forms and the cells of its lists. It keeps no state of its
 * own and has to run before the first template that names one of these types is instantiated.
 */
#include "game/club/tutors/TutorComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/club/tutors/BarForm.h"
#include "game/club/tutors/CombineForm.h"
#include "game/club/tutors/ExcerciseArea.h"
#include "game/club/tutors/ExcerciseForm.h"
#include "game/club/tutors/ExcerciseTutorItem.h"
#include "game/club/tutors/ExclusiveArea.h"
#include "game/club/tutors/Librarian.h"
#include "game/club/tutors/LibraryForm.h"
#include "game/club/tutors/LibrayArenaItem.h"
#include "game/club/tutors/NewAnimationForm.h"
#include "game/club/tutors/Tutor.h"
#include "game/club/tutors/TutorPickers.h"
#include "game/club/tutors/WriteArea.h"
#include "game/club/tutors/WriteAreaItem.h"
#include "game/club/tutors/WriteForms.h"

namespace Pavondel2
{

void RegisterTutorComponents()
{
    // The string is the lookup key and the compiler does not check it against the type beside it,
    // so the two have to be kept in step by hand. Spellings such as ExcerciseArea and
    // LibrayArenaItem are part of the key and can change only together with the templates. Each
    // line has its own key, so their order carries no meaning.
    engine::ComponentRegistry::Register<BarForm>("BarForm");
    engine::ComponentRegistry::Register<BookForm>("BookForm");
    engine::ComponentRegistry::Register<BookItem>("BookItem");
    engine::ComponentRegistry::Register<CombineBookItem>("CombineBookItem");
    engine::ComponentRegistry::Register<CombineForm>("CombineForm");
    engine::ComponentRegistry::Register<ExcerciseArea>("ExcerciseArea");
    engine::ComponentRegistry::Register<ExcerciseForm>("ExcerciseForm");
    engine::ComponentRegistry::Register<ExcerciseRoleItem>("ExcerciseRoleItem");
    engine::ComponentRegistry::Register<ExcerciseTutorItem>("ExcerciseTutorItem");
    engine::ComponentRegistry::Register<ExclusiveArea>("ExclusiveArea");
    engine::ComponentRegistry::Register<Librarian>("Librarian");
    engine::ComponentRegistry::Register<LibraryForm>("LibraryForm");
    engine::ComponentRegistry::Register<LibrayArenaItem>("LibrayArenaItem");
    engine::ComponentRegistry::Register<NewAnimationForm>("NewAnimationForm");
    engine::ComponentRegistry::Register<NewBookForm>("NewBookForm");
    engine::ComponentRegistry::Register<RoleChooseForm>("RoleChooseForm");
    engine::ComponentRegistry::Register<RoleItem>("RoleItem");
    engine::ComponentRegistry::Register<Tutor>("Tutor");
    engine::ComponentRegistry::Register<TutorRoleItem>("TutorRoleItem");
    engine::ComponentRegistry::Register<TutorUnlockForm>("TutorUnlockForm");
    engine::ComponentRegistry::Register<WriteArea>("WriteArea");
    engine::ComponentRegistry::Register<WriteAreaItem>("WriteAreaItem");
    engine::ComponentRegistry::Register<DoubleBookForm>("DoubleBookForm");
    engine::ComponentRegistry::Register<WriteForm>("WriteForm");
    engine::ComponentRegistry::Register<WriteRoleForm>("WriteRoleForm");
    engine::ComponentRegistry::Register<WriteRoleItem>("WriteRoleItem");
    engine::ComponentRegistry::Register<WriteRoleListItem>("WriteRoleListItem");
}

} // namespace Pavondel2
