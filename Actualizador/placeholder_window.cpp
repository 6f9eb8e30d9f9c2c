// The updater's window sources join this library as they land.
namespace Actualizador {
}
