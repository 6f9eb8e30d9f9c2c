namespace controls {
}
