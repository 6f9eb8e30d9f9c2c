#pragma once

#include <array>
#include <span>

// Every key the program and the updater read from a language file
// (Languages/<name>.lng), by section. The lists that several windows share
// (categories, types, column headings, About lines) are read from here. The
// language-file test walks all of them: a listed key missing from a shipped
// language file fails it, and so does a key a window reads by name that is
// not listed here.
namespace LanguageKeys {

inline constexpr const char *kMain = "Main";
inline constexpr const char *kMessage = "Message";
inline constexpr const char *kSetup = "Setup";
inline constexpr const char *kNewLibrary = "New_Library";
inline constexpr const char *kUpdate = "Update";

// [Main] The 18 categories of a film, in their fixed order: a film's
// category cell holds one of these texts.
inline constexpr std::array<const char *, 18> kCategoryKeys = {
    "Grid_Categories_Action",   "Grid_Categories_Animation", "Grid_Categories_Adventure",
    "Grid_Categories_Comedy",   "Grid_Categories_Crime",     "Grid_Categories_Documentary",
    "Grid_Categories_Sports",   "Grid_Categories_Drama",     "Grid_Categories_Western",
    "Grid_Categories_Sci-Fi",   "Grid_Categories_War",       "Grid_Categories_Musical",
    "Grid_Categories_Cop",      "Grid_Categories_Romance",   "Grid_Categories_Series",
    "Grid_Categories_Thriller", "Grid_Categories_Terror",    "Grid_Categories_Another"};

// [Main] The four film types, in the order of the editor's list.
inline constexpr std::array<const char *, 4> kTypeKeys = {"List_Clip", "List_Movie", "List_Trailer",
                                                          "List_Other"};

// [Main] The headings of the film columns 1 to 8 (column 0, the Id, has
// none).
inline constexpr std::array<const char *, 8> kColumnHeadingKeys = {
    "Grid_Col_Name",   "Grid_Col_Categorie", "Grid_Col_Type",      "Grid_Col_Classification",
    "Grid_Col_Actors", "Grid_Col_Comments",  "Grid_Col_Directory", "Grid_Col_Cover"};

// [Main] The lines of the About text, in order.
inline constexpr std::array<const char *, 12> kAboutKeys = {
    "Text_About1", "Text_About2", "Text_About3", "Text_About4",  "Text_About5",  "Text_About6",
    "Text_About7", "Text_About8", "Text_About9", "Text_About10", "Text_About11", "Text_About12"};

// [Main] The other texts of the main window, the club and the video page.
inline constexpr std::array<const char *, 91> kMainKeys = {"Button_Close",
                                                           "Button_Maximize",
                                                           "Button_Restore",
                                                           "Button_Minimize",
                                                           "Tab_Library",
                                                           "Tab_Screen_Video",
                                                           "Tab_Preferences",
                                                           "Tab_Club",
                                                           "Tab_About",
                                                           "Button_New",
                                                           "Button_Edit",
                                                           "Button_Delete",
                                                           "Button_Add_Folder",
                                                           "Button_Update_Program",
                                                           "Button_Visual_Style",
                                                           "Label_Pink",
                                                           "Label_Blue",
                                                           "Label_Green",
                                                           "Label_Orange",
                                                           "Button_FullScreen",
                                                           "Button_FullScreen_1",
                                                           "Button_FullScreen_2",
                                                           "Button_Stretch",
                                                           "Label_Name",
                                                           "Label_Categorie",
                                                           "Label_Type",
                                                           "Label_Rating",
                                                           "Label_Actors",
                                                           "Label_Directory",
                                                           "Label_Cover",
                                                           "Label_Comments",
                                                           "Button_Ok",
                                                           "Button_Cancel",
                                                           "Close_Info",
                                                           "Label_Info",
                                                           "Label_Language_Program",
                                                           "Label_Directory_Database",
                                                           "Button_Backup",
                                                           "Button_Clear",
                                                           "Check_Updates",
                                                           "Label_Positioning",
                                                           "Option_Left",
                                                           "Option_Right",
                                                           "Button_Apply",
                                                           "Button_Learn_More",
                                                           "Button_Home",
                                                           "Button_Action",
                                                           "Button_Animation",
                                                           "Button_Adventure",
                                                           "Button_Comedy",
                                                           "Button_Drama",
                                                           "Button_Sci-Fi",
                                                           "Button_Cop",
                                                           "Button_Romance",
                                                           "Button_Thriller",
                                                           "Button_Terror",
                                                           "Button_War",
                                                           "Button_Serie",
                                                           "Label_Website",
                                                           "Label_Version",
                                                           "Label_Contact",
                                                           "Label_Featured_Movies",
                                                           "Label_Back",
                                                           "Label_No_Movie_Found",
                                                           "Button_Recent",
                                                           "Button_Favorites",
                                                           "Button_Request",
                                                           "Button_Watch_Online",
                                                           "Button_I_Like",
                                                           "Button_View_List",
                                                           "Button_View_Icon",
                                                           "Button_View_Gallery",
                                                           "Label_No_Movie_Available",
                                                           "Label_Click_Here",
                                                           "Button_Close_Stream",
                                                           "Button_Refresh_Stream",
                                                           "Grid_Categories_Title",
                                                           "Grid_Categories_All",
                                                           "Error_Name",
                                                           "Error_Categorie",
                                                           "Error_Type",
                                                           "Title_New",
                                                           "Title_Edit",
                                                           "Text_Release_Year",
                                                           "Text_Rating",
                                                           "Text_People_Like",
                                                           "Label_State",
                                                           "Browser_Opening",
                                                           "Browser_Downloading",
                                                           "Browser_Done",
                                                           "Browser_Failed"};

// [Message] The message box and the messages it shows.
inline constexpr std::array<const char *, 25> kMessageKeys = {"Button_Close",
                                                              "Label_Yes",
                                                              "Label_Ok",
                                                              "Label_No",
                                                              "Question_Delete_All_Records_1",
                                                              "Question_Delete_All_Records_2",
                                                              "Info_Process_Completed",
                                                              "Question_Delete_Record",
                                                              "Error_Could_Not_Load_Image",
                                                              "Error_Supports_Type",
                                                              "Error_Record_Not_Location",
                                                              "Info_Vote_attributed",
                                                              "Info_Thank_You",
                                                              "Question_Backup_1",
                                                              "Question_Backup_2",
                                                              "Info_Backup_Successfully",
                                                              "Error_Occurred_Backup",
                                                              "Error_Load_Library",
                                                              "Error_Library_Not_Saved",
                                                              "Error_Save_Library",
                                                              "Error_Library_Full",
                                                              "Error_Library_Damaged",
                                                              "Error_Library_Not_A_File",
                                                              "Error_Library_Original_Not_Kept",
                                                              "Error_Update_Not_Started"};

// [Setup] The first-run window.
inline constexpr std::array<const char *, 7> kSetupKeys = {
    "Button_Close", "Label_Welcome", "Label_Set",          "Label_Language",
    "Button_Ok",    "Button_Cancel", "Error_Create_Folder"};

// [New_Library] The window that adds the films of a folder.
inline constexpr std::array<const char *, 9> kNewLibraryKeys = {
    "Title",       "Button_Close", "Label_Search", "Button_Search_1", "Button_Search_2",
    "Button_Find", "Info_Files",   "Info_Add_1",   "Info_Add_2"};

// [Update] The updater.
inline constexpr std::array<const char *, 20> kUpdateKeys = {"Title",
                                                             "Button_Close",
                                                             "Location_Program",
                                                             "Check_Start_Program",
                                                             "Error_Download_Program",
                                                             "Select_Folder",
                                                             "Label_State",
                                                             "Button_Ok",
                                                             "Button_Cancel",
                                                             "Error_Start_Program",
                                                             "Error_Verify_Program",
                                                             "Error_No_Release_Key",
                                                             "Error_Address_Not_Allowed",
                                                             "Error_No_Download_Address",
                                                             "Error_Other_Program",
                                                             "Error_Not_Newer",
                                                             "Error_Redirect_Not_Allowed",
                                                             "Error_Server_Answer",
                                                             "Error_Not_Enough_Space",
                                                             "Error_Write_Program"};

struct KeyList
{
    const char *section;
    std::span<const char *const> keys;
};

// All the lists above with their sections.
inline constexpr std::array<KeyList, 9> kAllKeys = {{{kMain, kCategoryKeys},
                                                     {kMain, kTypeKeys},
                                                     {kMain, kColumnHeadingKeys},
                                                     {kMain, kAboutKeys},
                                                     {kMain, kMainKeys},
                                                     {kMessage, kMessageKeys},
                                                     {kSetup, kSetupKeys},
                                                     {kNewLibrary, kNewLibraryKeys},
                                                     {kUpdate, kUpdateKeys}}};

} // namespace LanguageKeys
