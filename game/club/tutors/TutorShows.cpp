/*
 * Both helpers show a trainer-based entity by the same route, ShowTrainerEntity, and differ in the
 * logic type they ask for, Tutor or Librarian; the caller's shared TrainerData is passed on as it
 * came.
 */
#include "framework/entity/EntityComponent.h"
#include "game/club/people/TrainerData.h"
#include "game/club/tutors/Librarian.h"
#include "game/club/tutors/Tutor.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

void EntityExtension::ShowTutor(framework::EntityComponent& entityComponent,
                                const std::shared_ptr<TrainerData>& data)
{
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<Tutor>(), data);
}

void EntityExtension::ShowLibrarian(framework::EntityComponent& entityComponent,
                                    const std::shared_ptr<TrainerData>& data)
{
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<Librarian>(), data);
}

} // namespace Pavondel2
