// The updater's sources join this library as they land.
namespace Actualizador {
}
