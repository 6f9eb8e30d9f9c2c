// The main window's sources join this library as they land.
namespace quorlen {
}
