/*
 * Checks that a folder given with a trailing slash reports its path without it, and that each file
 * path is built beneath that path.
 */
#include "platform/System/ProgramFolder.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, BuildsPathsBelowTheFolder)
{
    const platform::ProgramFolder folder("/opt/quorlen/");
    // With the slash dropped, each joined path below has a single slash between the folder and its
    // subfolder.
    EXPECT_EQ(folder.path(), "/opt/quorlen");
    EXPECT_EQ(folder.preferencesFile(), "/opt/quorlen/Options/Properties.ini");
    EXPECT_EQ(folder.libraryFile(), "/opt/quorlen/Data/Library.ini");
    EXPECT_EQ(folder.updaterProgram(), "/opt/quorlen/Options/Update");
}
