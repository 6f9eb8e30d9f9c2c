namespace foundation {
}
