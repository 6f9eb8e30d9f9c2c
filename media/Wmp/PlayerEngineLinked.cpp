// Compiled into the programs that link the media engine library directly
// (tests): this reference keeps the linker from dropping the library as
// unused, so the player finds the engine in the process.
#include "media/Wmp/PlayerEngine.h"

extern "C" PlayerEngine *quorlen_create_player(PlayerEngine::Events events, QStringList *missing);

[[gnu::used]] static const CreatePlayerEngine quorlen_player_engine_linked = &quorlen_create_player;
