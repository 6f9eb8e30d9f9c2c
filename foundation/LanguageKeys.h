/*
 * Declares the language-file keys as compile-time constants. A LanguageKey holds two pointers to
 * string literals, one naming the bracketed section and one the entry name, so every key has
 * static storage and is cheap to copy. Five section-name constants are shared by the keys of their
 * section, so a section's text is written once. The same entry name appears in several namespaces,
 * such as Button_Close in all five, and the section keeps them apart. The nine arrays hold 18, 4,
 * 8, 12, 92, 75, 7, 9 and 34 keys, 259 in all, and kAllKeys views them through spans so one loop
 * reaches every key.
 */
#pragma once

#include <array>
#include <cstddef>
#include <span>

// Every key the program and the updater read from a language file
// (Languages/<name>.lng). Each key is one constant below, named as the key is
// written in the file (a '-' becomes '_'), carrying its section: the windows
// read their texts through these constants (foundation/LanguageText.h), so a
// key is spelled in this file only, and a misspelt key does not compile. The
// lists at the end hold every constant; the language-file test walks them and
// fails when a shipped language file lacks one.

// One text of a language file: [section] name=...
struct LanguageKey
{
    // Points at one of the five section constants below, so every key of a section carries the
    // same pointer.
    const char *section;
    // The entry name exactly as written in the file, including any '-', which a C++ name cannot
    // hold. For example, Grid_Categories_Sci_Fi carries "Grid_Categories_Sci-Fi".
    const char *name;
};

namespace LanguageKeys {

// Each of these texts is the name between the brackets of a section heading in the file. Renaming
// a constant changes nothing in the file; changing its text changes which section every key of the
// namespace reads from.
inline constexpr const char *kMain = "Main";
inline constexpr const char *kMessage = "Message";
inline constexpr const char *kSetup = "Setup";
// The section text keeps its underscore: "New_Library", the same spelling as its namespace.
inline constexpr const char *kNewLibrary = "New_Library";
inline constexpr const char *kUpdate = "Update";

// [Main] The main window, the film library, the club and the video page.
namespace Main {
// The 18 categories of a film, in their fixed order: a film's category cell
// holds one of these texts.
inline constexpr LanguageKey Grid_Categories_Action{kMain, "Grid_Categories_Action"};
// This is index 1 of kCategoryKeys, which repeats this declaration order. Adding or reordering a
// category means changing both places and the array's size of 18.
inline constexpr LanguageKey Grid_Categories_Animation{kMain, "Grid_Categories_Animation"};
inline constexpr LanguageKey Grid_Categories_Adventure{kMain, "Grid_Categories_Adventure"};
inline constexpr LanguageKey Grid_Categories_Comedy{kMain, "Grid_Categories_Comedy"};
inline constexpr LanguageKey Grid_Categories_Crime{kMain, "Grid_Categories_Crime"};
inline constexpr LanguageKey Grid_Categories_Documentary{kMain, "Grid_Categories_Documentary"};
inline constexpr LanguageKey Grid_Categories_Sports{kMain, "Grid_Categories_Sports"};
inline constexpr LanguageKey Grid_Categories_Drama{kMain, "Grid_Categories_Drama"};
inline constexpr LanguageKey Grid_Categories_Western{kMain, "Grid_Categories_Western"};
// The '-' rule at work: the constant is Sci_Fi but the file's entry is "Grid_Categories_Sci-Fi".
// This is index 9 of kCategoryKeys.
inline constexpr LanguageKey Grid_Categories_Sci_Fi{kMain, "Grid_Categories_Sci-Fi"};
inline constexpr LanguageKey Grid_Categories_War{kMain, "Grid_Categories_War"};
inline constexpr LanguageKey Grid_Categories_Musical{kMain, "Grid_Categories_Musical"};
inline constexpr LanguageKey Grid_Categories_Cop{kMain, "Grid_Categories_Cop"};
inline constexpr LanguageKey Grid_Categories_Romance{kMain, "Grid_Categories_Romance"};
// This is index 14. Its name ends in "Series", unlike the category button key below, which ends in
// "Serie".
inline constexpr LanguageKey Grid_Categories_Series{kMain, "Grid_Categories_Series"};
inline constexpr LanguageKey Grid_Categories_Thriller{kMain, "Grid_Categories_Thriller"};
inline constexpr LanguageKey Grid_Categories_Terror{kMain, "Grid_Categories_Terror"};
// This is the last category, index 17 of kCategoryKeys.
inline constexpr LanguageKey Grid_Categories_Another{kMain, "Grid_Categories_Another"};

// The four film types, in the order of the editor's list.
inline constexpr LanguageKey List_Clip{kMain, "List_Clip"};
// The types follow the list order, so Clip is index 0 and this key index 1 of kTypeKeys.
inline constexpr LanguageKey List_Movie{kMain, "List_Movie"};
inline constexpr LanguageKey List_Trailer{kMain, "List_Trailer"};
// Index 3, the last of the four entries of kTypeKeys.
inline constexpr LanguageKey List_Other{kMain, "List_Other"};

// The headings of the film columns 1 to 8 (column 0, the Id, has none).
inline constexpr LanguageKey Grid_Col_Name{kMain, "Grid_Col_Name"};
// Declared in the same order as kColumnHeadingKeys: Grid_Col_Name is index 0 there and this key
// index 1.
inline constexpr LanguageKey Grid_Col_Categorie{kMain, "Grid_Col_Categorie"};
inline constexpr LanguageKey Grid_Col_Type{kMain, "Grid_Col_Type"};
inline constexpr LanguageKey Grid_Col_Classification{kMain, "Grid_Col_Classification"};
inline constexpr LanguageKey Grid_Col_Actors{kMain, "Grid_Col_Actors"};
inline constexpr LanguageKey Grid_Col_Comments{kMain, "Grid_Col_Comments"};
inline constexpr LanguageKey Grid_Col_Directory{kMain, "Grid_Col_Directory"};
// Index 7, the last of the eight entries of kColumnHeadingKeys.
inline constexpr LanguageKey Grid_Col_Cover{kMain, "Grid_Col_Cover"};

// The lines of the About text, in order.
inline constexpr LanguageKey Text_About1{kMain, "Text_About1"};
// The number in each name is one more than its index in kAboutKeys. For example, Text_About2 is
// index 1 and Text_About12 index 11.
inline constexpr LanguageKey Text_About2{kMain, "Text_About2"};
inline constexpr LanguageKey Text_About3{kMain, "Text_About3"};
inline constexpr LanguageKey Text_About4{kMain, "Text_About4"};
inline constexpr LanguageKey Text_About5{kMain, "Text_About5"};
inline constexpr LanguageKey Text_About6{kMain, "Text_About6"};
inline constexpr LanguageKey Text_About7{kMain, "Text_About7"};
inline constexpr LanguageKey Text_About8{kMain, "Text_About8"};
inline constexpr LanguageKey Text_About9{kMain, "Text_About9"};
inline constexpr LanguageKey Text_About10{kMain, "Text_About10"};
inline constexpr LanguageKey Text_About11{kMain, "Text_About11"};
// This is the twelfth About line, the last entry of kAboutKeys.
inline constexpr LanguageKey Text_About12{kMain, "Text_About12"};

// The other texts of the main window, the club and the video page.
inline constexpr LanguageKey Button_Close{kMain, "Button_Close"};
// The maximise, restore and minimise captions follow Main's Button_Close, in the same order as in
// kMainKeys.
inline constexpr LanguageKey Button_Maximize{kMain, "Button_Maximize"};
inline constexpr LanguageKey Button_Restore{kMain, "Button_Restore"};
inline constexpr LanguageKey Button_Minimize{kMain, "Button_Minimize"};
inline constexpr LanguageKey Tab_Library{kMain, "Tab_Library"};
inline constexpr LanguageKey Tab_Screen_Video{kMain, "Tab_Screen_Video"};
inline constexpr LanguageKey Tab_Preferences{kMain, "Tab_Preferences"};
inline constexpr LanguageKey Tab_Club{kMain, "Tab_Club"};
inline constexpr LanguageKey Tab_About{kMain, "Tab_About"};
inline constexpr LanguageKey Button_New{kMain, "Button_New"};
inline constexpr LanguageKey Button_Edit{kMain, "Button_Edit"};
inline constexpr LanguageKey Button_Delete{kMain, "Button_Delete"};
inline constexpr LanguageKey Button_Add_Folder{kMain, "Button_Add_Folder"};
inline constexpr LanguageKey Button_Update_Program{kMain, "Button_Update_Program"};
inline constexpr LanguageKey Button_Visual_Style{kMain, "Button_Visual_Style"};
// These four labels are indices 15 to 18 of kMainKeys.
inline constexpr LanguageKey Label_Pink{kMain, "Label_Pink"};
inline constexpr LanguageKey Label_Blue{kMain, "Label_Blue"};
inline constexpr LanguageKey Label_Green{kMain, "Label_Green"};
inline constexpr LanguageKey Label_Orange{kMain, "Label_Orange"};
inline constexpr LanguageKey Button_FullScreen{kMain, "Button_FullScreen"};
// Button_FullScreen is followed by two numbered variants, each its own entry in the file.
inline constexpr LanguageKey Button_FullScreen_1{kMain, "Button_FullScreen_1"};
inline constexpr LanguageKey Button_FullScreen_2{kMain, "Button_FullScreen_2"};
inline constexpr LanguageKey Button_Stretch{kMain, "Button_Stretch"};
inline constexpr LanguageKey Label_Name{kMain, "Label_Name"};
inline constexpr LanguageKey Label_Categorie{kMain, "Label_Categorie"};
inline constexpr LanguageKey Label_Type{kMain, "Label_Type"};
inline constexpr LanguageKey Label_Rating{kMain, "Label_Rating"};
inline constexpr LanguageKey Label_Actors{kMain, "Label_Actors"};
inline constexpr LanguageKey Label_Directory{kMain, "Label_Directory"};
inline constexpr LanguageKey Label_Cover{kMain, "Label_Cover"};
inline constexpr LanguageKey Label_Comments{kMain, "Label_Comments"};
inline constexpr LanguageKey Button_Ok{kMain, "Button_Ok"};
inline constexpr LanguageKey Button_Cancel{kMain, "Button_Cancel"};
inline constexpr LanguageKey Close_Info{kMain, "Close_Info"};
inline constexpr LanguageKey Label_Info{kMain, "Label_Info"};
inline constexpr LanguageKey Label_Language_Program{kMain, "Label_Language_Program"};
inline constexpr LanguageKey Label_Directory_Database{kMain, "Label_Directory_Database"};
inline constexpr LanguageKey Button_Backup{kMain, "Button_Backup"};
inline constexpr LanguageKey Button_Clear{kMain, "Button_Clear"};
inline constexpr LanguageKey Check_Updates{kMain, "Check_Updates"};
inline constexpr LanguageKey Label_Positioning{kMain, "Label_Positioning"};
inline constexpr LanguageKey Option_Left{kMain, "Option_Left"};
inline constexpr LanguageKey Option_Right{kMain, "Option_Right"};
inline constexpr LanguageKey Button_Apply{kMain, "Button_Apply"};
inline constexpr LanguageKey Button_Learn_More{kMain, "Button_Learn_More"};
inline constexpr LanguageKey Button_Home{kMain, "Button_Home"};
// Twelve of the eighteen categories have a button key, from Button_Action to Button_Serie. Crime,
// Documentary, Sports, Western, Musical and Another have none.
inline constexpr LanguageKey Button_Action{kMain, "Button_Action"};
inline constexpr LanguageKey Button_Animation{kMain, "Button_Animation"};
inline constexpr LanguageKey Button_Adventure{kMain, "Button_Adventure"};
inline constexpr LanguageKey Button_Comedy{kMain, "Button_Comedy"};
inline constexpr LanguageKey Button_Drama{kMain, "Button_Drama"};
// The constant is Button_Sci_Fi but the file's entry is "Button_Sci-Fi".
inline constexpr LanguageKey Button_Sci_Fi{kMain, "Button_Sci-Fi"};
inline constexpr LanguageKey Button_Cop{kMain, "Button_Cop"};
inline constexpr LanguageKey Button_Romance{kMain, "Button_Romance"};
inline constexpr LanguageKey Button_Thriller{kMain, "Button_Thriller"};
inline constexpr LanguageKey Button_Terror{kMain, "Button_Terror"};
inline constexpr LanguageKey Button_War{kMain, "Button_War"};
// Ends in "Serie", while the category key Grid_Categories_Series ends in "Series". Each must match
// its own file entry exactly.
inline constexpr LanguageKey Button_Serie{kMain, "Button_Serie"};
inline constexpr LanguageKey Label_Website{kMain, "Label_Website"};
inline constexpr LanguageKey Label_Version{kMain, "Label_Version"};
inline constexpr LanguageKey Label_Contact{kMain, "Label_Contact"};
inline constexpr LanguageKey Label_Featured_Movies{kMain, "Label_Featured_Movies"};
inline constexpr LanguageKey Label_Back{kMain, "Label_Back"};
inline constexpr LanguageKey Label_No_Movie_Found{kMain, "Label_No_Movie_Found"};
inline constexpr LanguageKey Button_Recent{kMain, "Button_Recent"};
inline constexpr LanguageKey Button_Favorites{kMain, "Button_Favorites"};
inline constexpr LanguageKey Button_Request{kMain, "Button_Request"};
inline constexpr LanguageKey Button_Watch_Online{kMain, "Button_Watch_Online"};
inline constexpr LanguageKey Button_I_Like{kMain, "Button_I_Like"};
inline constexpr LanguageKey Button_View_List{kMain, "Button_View_List"};
inline constexpr LanguageKey Button_View_Icon{kMain, "Button_View_Icon"};
inline constexpr LanguageKey Button_View_Gallery{kMain, "Button_View_Gallery"};
inline constexpr LanguageKey Label_No_Movie_Available{kMain, "Label_No_Movie_Available"};
inline constexpr LanguageKey Label_Click_Here{kMain, "Label_Click_Here"};
inline constexpr LanguageKey Button_Close_Stream{kMain, "Button_Close_Stream"};
inline constexpr LanguageKey Button_Refresh_Stream{kMain, "Button_Refresh_Stream"};
// These two keys share the Grid_Categories_ prefix but are listed in kMainKeys, not kCategoryKeys,
// so they are not among the eighteen categories.
inline constexpr LanguageKey Grid_Categories_Title{kMain, "Grid_Categories_Title"};
inline constexpr LanguageKey Grid_Categories_All{kMain, "Grid_Categories_All"};
// Three editor errors follow, named after the Name, Categorie and Type labels.
inline constexpr LanguageKey Error_Name{kMain, "Error_Name"};
inline constexpr LanguageKey Error_Categorie{kMain, "Error_Categorie"};
inline constexpr LanguageKey Error_Type{kMain, "Error_Type"};
// Title_New and Title_Edit come next to each other here and in kMainKeys.
inline constexpr LanguageKey Title_New{kMain, "Title_New"};
inline constexpr LanguageKey Title_Edit{kMain, "Title_Edit"};
// The tip of an editor box whose film text is longer than the box takes.
inline constexpr LanguageKey Tip_Text_Kept_Whole{kMain, "Tip_Text_Kept_Whole"};
// These three Text_ keys, for release year, rating and people liking, are in kMainKeys, not
// kAboutKeys.
inline constexpr LanguageKey Text_Release_Year{kMain, "Text_Release_Year"};
inline constexpr LanguageKey Text_Rating{kMain, "Text_Rating"};
inline constexpr LanguageKey Text_People_Like{kMain, "Text_People_Like"};
// Main has its own Label_State; Update has another with the same name in its own section.
inline constexpr LanguageKey Label_State{kMain, "Label_State"};
// Four Browser_ keys come in a row, in the same order in kMainKeys.
inline constexpr LanguageKey Browser_Opening{kMain, "Browser_Opening"};
inline constexpr LanguageKey Browser_Downloading{kMain, "Browser_Downloading"};
inline constexpr LanguageKey Browser_Done{kMain, "Browser_Done"};
// The last key of Main and index 91, the last slot, of kMainKeys.
inline constexpr LanguageKey Browser_Failed{kMain, "Browser_Failed"};

} // namespace Main

// [Message] The message box and the messages it shows.
namespace Message {
// The [Message] Button_Close, a separate file entry from Main's key with the same name.
inline constexpr LanguageKey Button_Close{kMessage, "Button_Close"};
// The order here is Yes, Ok, No, and kMessageKeys keeps it.
inline constexpr LanguageKey Label_Yes{kMessage, "Label_Yes"};
inline constexpr LanguageKey Label_Ok{kMessage, "Label_Ok"};
inline constexpr LanguageKey Label_No{kMessage, "Label_No"};
// The question comes in two parts, _1 and _2, each its own file entry.
inline constexpr LanguageKey Question_Delete_All_Records_1{kMessage,
                                                           "Question_Delete_All_Records_1"};
inline constexpr LanguageKey Question_Delete_All_Records_2{kMessage,
                                                           "Question_Delete_All_Records_2"};
inline constexpr LanguageKey Info_Process_Completed{kMessage, "Info_Process_Completed"};
inline constexpr LanguageKey Question_Delete_Record{kMessage, "Question_Delete_Record"};
inline constexpr LanguageKey Error_Could_Not_Load_Image{kMessage, "Error_Could_Not_Load_Image"};
inline constexpr LanguageKey Error_Supports_Type{kMessage, "Error_Supports_Type"};
inline constexpr LanguageKey Error_Record_Not_Location{kMessage, "Error_Record_Not_Location"};
// The lower-case "attributed" is part of both the constant and the file text; the two are spelt
// alike, as every key is.
inline constexpr LanguageKey Info_Vote_attributed{kMessage, "Info_Vote_attributed"};
inline constexpr LanguageKey Info_Thank_You{kMessage, "Info_Thank_You"};
// A second two-part question, _1 and _2.
inline constexpr LanguageKey Question_Backup_1{kMessage, "Question_Backup_1"};
inline constexpr LanguageKey Question_Backup_2{kMessage, "Question_Backup_2"};
inline constexpr LanguageKey Info_Backup_Successfully{kMessage, "Info_Backup_Successfully"};
inline constexpr LanguageKey Error_Occurred_Backup{kMessage, "Error_Occurred_Backup"};
inline constexpr LanguageKey Error_Load_Library{kMessage, "Error_Load_Library"};
inline constexpr LanguageKey Error_Library_Not_Saved{kMessage, "Error_Library_Not_Saved"};
inline constexpr LanguageKey Error_Save_Library{kMessage, "Error_Save_Library"};
inline constexpr LanguageKey Error_Library_Full{kMessage, "Error_Library_Full"};
inline constexpr LanguageKey Error_Library_Damaged{kMessage, "Error_Library_Damaged"};
// From here many Error_Library_ keys come as a plain key followed by the same key with _One, and
// kMessageKeys keeps each pair together.
inline constexpr LanguageKey Error_Library_Damaged_One{kMessage, "Error_Library_Damaged_One"};
inline constexpr LanguageKey Error_Library_Damaged_All_Read{kMessage,
                                                            "Error_Library_Damaged_All_Read"};
// The first of the _One pairs, with its partner on the next line.
inline constexpr LanguageKey Error_Library_Ids_Renumbered{kMessage, "Error_Library_Ids_Renumbered"};
inline constexpr LanguageKey Error_Library_Ids_Renumbered_One{kMessage,
                                                              "Error_Library_Ids_Renumbered_One"};
// A _One pair, with its partner on the next line.
inline constexpr LanguageKey Error_Library_Films_Repeated{kMessage, "Error_Library_Films_Repeated"};
inline constexpr LanguageKey Error_Library_Films_Repeated_One{kMessage,
                                                              "Error_Library_Films_Repeated_One"};
// Three more _One pairs follow: Line_Ends, Blank_Rows and Space_Rows.
inline constexpr LanguageKey Error_Library_Line_Ends{kMessage, "Error_Library_Line_Ends"};
inline constexpr LanguageKey Error_Library_Line_Ends_One{kMessage, "Error_Library_Line_Ends_One"};
inline constexpr LanguageKey Error_Library_Blank_Rows{kMessage, "Error_Library_Blank_Rows"};
inline constexpr LanguageKey Error_Library_Blank_Rows_One{kMessage, "Error_Library_Blank_Rows_One"};
inline constexpr LanguageKey Error_Library_Space_Rows{kMessage, "Error_Library_Space_Rows"};
inline constexpr LanguageKey Error_Library_Space_Rows_One{kMessage, "Error_Library_Space_Rows_One"};
inline constexpr LanguageKey Error_Library_Rows_Moved{kMessage, "Error_Library_Rows_Moved"};
inline constexpr LanguageKey Error_Library_Damaged_Maybe{kMessage, "Error_Library_Damaged_Maybe"};
// Film_Counts is followed by Film_Counts_Found rather than a _One variant.
inline constexpr LanguageKey Error_Library_Film_Counts{kMessage, "Error_Library_Film_Counts"};
inline constexpr LanguageKey Error_Library_Film_Counts_Found{kMessage,
                                                             "Error_Library_Film_Counts_Found"};
// Seven more Error_Library_ keys follow, none with a _One partner.
inline constexpr LanguageKey Error_Library_Last_Line_Cut{kMessage, "Error_Library_Last_Line_Cut"};
inline constexpr LanguageKey Error_Library_Two_Counts{kMessage, "Error_Library_Two_Counts"};
inline constexpr LanguageKey Error_Library_No_Count{kMessage, "Error_Library_No_Count"};
inline constexpr LanguageKey Error_Library_Damaged_Kept{kMessage, "Error_Library_Damaged_Kept"};
inline constexpr LanguageKey Error_Library_Not_Utf8{kMessage, "Error_Library_Not_Utf8"};
inline constexpr LanguageKey Error_Library_Not_A_File{kMessage, "Error_Library_Not_A_File"};
inline constexpr LanguageKey Error_Library_Original_Not_Kept{kMessage,
                                                             "Error_Library_Original_Not_Kept"};
// These two keys differ in prefix: Info_ for the kept case and Error_ for the not-kept case.
inline constexpr LanguageKey Info_Library_Windows1252_Kept{kMessage,
                                                           "Info_Library_Windows1252_Kept"};
inline constexpr LanguageKey Error_Library_Windows1252_Not_Kept{
    kMessage, "Error_Library_Windows1252_Not_Kept"};
// A pair of keys in singular and plural: Path and Paths.
inline constexpr LanguageKey Error_Path_Not_Storable{kMessage, "Error_Path_Not_Storable"};
inline constexpr LanguageKey Error_Paths_Not_Storable{kMessage, "Error_Paths_Not_Storable"};
// This is the last key before the start messages. It is index 49 of kMessageKeys.
inline constexpr LanguageKey Error_Update_Not_Started{kMessage, "Error_Update_Not_Started"};
// The start: a lock that keeps a second copy off the catalogue cannot be
// taken; a preferences file kept as it is because it is UTF-16.
inline constexpr LanguageKey Error_Lock_Refused{kMessage, "Error_Lock_Refused"};
// Index 51 of kMessageKeys, after Error_Lock_Refused.
inline constexpr LanguageKey Error_Preferences_Utf16{kMessage, "Error_Preferences_Utf16"};

// Why a film cannot be played or watched online: the film's file, the
// player's verdict on it, or a part of the installation; and the line that
// carries the system's or the engine's own words.
inline constexpr LanguageKey Error_Video_Missing{kMessage, "Error_Video_Missing"};
// The Error_Video_ keys alternate with Error_Player_ and Error_Browser_ keys in one group of
// thirteen that ends with Error_Details.
inline constexpr LanguageKey Error_Video_Not_A_File{kMessage, "Error_Video_Not_A_File"};
inline constexpr LanguageKey Error_Video_Unreadable{kMessage, "Error_Video_Unreadable"};
inline constexpr LanguageKey Error_Video_Refused{kMessage, "Error_Video_Refused"};
inline constexpr LanguageKey Error_Video_Stopped{kMessage, "Error_Video_Stopped"};
// Three Error_Player_ keys follow one another.
inline constexpr LanguageKey Error_Player_Missing{kMessage, "Error_Player_Missing"};
inline constexpr LanguageKey Error_Player_Damaged{kMessage, "Error_Player_Damaged"};
inline constexpr LanguageKey Error_Player_Elements_Missing{kMessage,
                                                           "Error_Player_Elements_Missing"};
inline constexpr LanguageKey Error_Video_No_Decoder{kMessage, "Error_Video_No_Decoder"};
inline constexpr LanguageKey Error_Video_Damaged{kMessage, "Error_Video_Damaged"};
// Two Error_Browser_ keys, after the video and player keys.
inline constexpr LanguageKey Error_Browser_Missing{kMessage, "Error_Browser_Missing"};
inline constexpr LanguageKey Error_Browser_Damaged{kMessage, "Error_Browser_Damaged"};
// Error_Details closes the group of thirteen.
inline constexpr LanguageKey Error_Details{kMessage, "Error_Details"};
// Why a cover chosen or dropped cannot be shown: its file, or what its
// decoder made of it.
inline constexpr LanguageKey Error_Cover_Missing{kMessage, "Error_Cover_Missing"};
// Nine Error_Cover_ keys follow one another, in the same order in kMessageKeys.
inline constexpr LanguageKey Error_Cover_Not_A_File{kMessage, "Error_Cover_Not_A_File"};
inline constexpr LanguageKey Error_Cover_Unreadable{kMessage, "Error_Cover_Unreadable"};
inline constexpr LanguageKey Error_Cover_File_Too_Large{kMessage, "Error_Cover_File_Too_Large"};
inline constexpr LanguageKey Error_Cover_Unknown_Kind{kMessage, "Error_Cover_Unknown_Kind"};
inline constexpr LanguageKey Error_Cover_Damaged{kMessage, "Error_Cover_Damaged"};
inline constexpr LanguageKey Error_Cover_Too_Large{kMessage, "Error_Cover_Too_Large"};
inline constexpr LanguageKey Error_Cover_Too_Much_Memory{kMessage, "Error_Cover_Too_Much_Memory"};
inline constexpr LanguageKey Error_Cover_Too_Slow{kMessage, "Error_Cover_Too_Slow"};
// The last [Message] key and the last of the 75 entries of kMessageKeys, index 74.
inline constexpr LanguageKey Error_Pictures_Missing{kMessage, "Error_Pictures_Missing"};
} // namespace Message

// [Setup] The first-run window.
namespace Setup {
// [Setup] has its own Button_Close, Button_Ok and Button_Cancel, separate entries from the same
// names in the other sections.
inline constexpr LanguageKey Button_Close{kSetup, "Button_Close"};
inline constexpr LanguageKey Label_Welcome{kSetup, "Label_Welcome"};
inline constexpr LanguageKey Label_Set{kSetup, "Label_Set"};
inline constexpr LanguageKey Label_Language{kSetup, "Label_Language"};
inline constexpr LanguageKey Button_Ok{kSetup, "Button_Ok"};
inline constexpr LanguageKey Button_Cancel{kSetup, "Button_Cancel"};
// The last of the seven entries of kSetupKeys.
inline constexpr LanguageKey Error_Create_Folder{kSetup, "Error_Create_Folder"};
} // namespace Setup

// [New_Library] The window that adds the films of a folder.
namespace New_Library {
// An entry named plainly "Title"; the [Update] section has one too, and the section tells them
// apart.
inline constexpr LanguageKey Title{kNewLibrary, "Title"};
inline constexpr LanguageKey Button_Close{kNewLibrary, "Button_Close"};
inline constexpr LanguageKey Label_Search{kNewLibrary, "Label_Search"};
// Two numbered Button_Search_ keys, followed by Button_Find.
inline constexpr LanguageKey Button_Search_1{kNewLibrary, "Button_Search_1"};
inline constexpr LanguageKey Button_Search_2{kNewLibrary, "Button_Search_2"};
inline constexpr LanguageKey Button_Find{kNewLibrary, "Button_Find"};
inline constexpr LanguageKey Info_Files{kNewLibrary, "Info_Files"};
// Two numbered Info_Add_ keys, the last two entries of kNewLibraryKeys.
inline constexpr LanguageKey Info_Add_1{kNewLibrary, "Info_Add_1"};
inline constexpr LanguageKey Info_Add_2{kNewLibrary, "Info_Add_2"};
} // namespace New_Library

// [Update] The updater.
namespace Update {
// The [Update] Title, a separate entry from the one in New_Library.
inline constexpr LanguageKey Title{kUpdate, "Title"};
inline constexpr LanguageKey Button_Close{kUpdate, "Button_Close"};
inline constexpr LanguageKey Location_Program{kUpdate, "Location_Program"};
inline constexpr LanguageKey Check_Start_Program{kUpdate, "Check_Start_Program"};
inline constexpr LanguageKey Error_Download_Program{kUpdate, "Error_Download_Program"};
inline constexpr LanguageKey Select_Folder{kUpdate, "Select_Folder"};
// The [Update] Label_State, a separate entry from Main's key with the same name.
inline constexpr LanguageKey Label_State{kUpdate, "Label_State"};
// Update's Button_Ok and Button_Cancel, separate entries from the same names in Main and Setup.
inline constexpr LanguageKey Button_Ok{kUpdate, "Button_Ok"};
inline constexpr LanguageKey Button_Cancel{kUpdate, "Button_Cancel"};
// From here on the Update keys are errors. The first twenty Update keys are declared in one run,
// up to Error_Write_Program.
inline constexpr LanguageKey Error_Start_Program{kUpdate, "Error_Start_Program"};
inline constexpr LanguageKey Error_Verify_Program{kUpdate, "Error_Verify_Program"};
inline constexpr LanguageKey Error_No_Release_Key{kUpdate, "Error_No_Release_Key"};
inline constexpr LanguageKey Error_Address_Not_Allowed{kUpdate, "Error_Address_Not_Allowed"};
inline constexpr LanguageKey Error_No_Download_Address{kUpdate, "Error_No_Download_Address"};
inline constexpr LanguageKey Error_Other_Program{kUpdate, "Error_Other_Program"};
inline constexpr LanguageKey Error_Not_Newer{kUpdate, "Error_Not_Newer"};
inline constexpr LanguageKey Error_Redirect_Not_Allowed{kUpdate, "Error_Redirect_Not_Allowed"};
inline constexpr LanguageKey Error_Server_Answer{kUpdate, "Error_Server_Answer"};
inline constexpr LanguageKey Error_Not_Enough_Space{kUpdate, "Error_Not_Enough_Space"};
// The last of the first twenty Update keys. The keys after it are indices 20 to 33 of kUpdateKeys.
inline constexpr LanguageKey Error_Write_Program{kUpdate, "Error_Write_Program"};

// Each refusal and failure of an update by its own cause: the disk, the
// release statement, the release key, the connection and the settings.
inline constexpr LanguageKey Error_Disk_Full{kUpdate, "Error_Disk_Full"};
// Two disk errors follow Error_Disk_Full, then the release-statement keys from Error_No_Statement.
inline constexpr LanguageKey Error_Disk_Error{kUpdate, "Error_Disk_Error"};
inline constexpr LanguageKey Error_Free_Space_Unknown{kUpdate, "Error_Free_Space_Unknown"};
inline constexpr LanguageKey Error_Destination_Is_Folder{kUpdate, "Error_Destination_Is_Folder"};
inline constexpr LanguageKey Error_No_Statement{kUpdate, "Error_No_Statement"};
inline constexpr LanguageKey Error_Statement_Unreadable{kUpdate, "Error_Statement_Unreadable"};
inline constexpr LanguageKey Error_Version_Unreadable{kUpdate, "Error_Version_Unreadable"};
inline constexpr LanguageKey Error_Hash_Unreadable{kUpdate, "Error_Hash_Unreadable"};
inline constexpr LanguageKey Error_Not_A_Program{kUpdate, "Error_Not_A_Program"};
// This key and Error_No_Release_Key above are separate entries.
inline constexpr LanguageKey Error_Bad_Release_Key{kUpdate, "Error_Bad_Release_Key"};
inline constexpr LanguageKey Error_Secure_Connection{kUpdate, "Error_Secure_Connection"};
inline constexpr LanguageKey Error_Program_Name{kUpdate, "Error_Program_Name"};
inline constexpr LanguageKey Error_No_Folder{kUpdate, "Error_No_Folder"};
// The last key of Update and index 33, the last slot, of kUpdateKeys.
inline constexpr LanguageKey Error_Download_Too_Slow{kUpdate, "Error_Download_Too_Slow"};
} // namespace Update

// The lists of the keys, each in the order the windows read it.
inline constexpr std::array<LanguageKey, 18> kCategoryKeys = {
    Main::Grid_Categories_Action,    Main::Grid_Categories_Animation,
    Main::Grid_Categories_Adventure, Main::Grid_Categories_Comedy,
    Main::Grid_Categories_Crime,     Main::Grid_Categories_Documentary,
    Main::Grid_Categories_Sports,    Main::Grid_Categories_Drama,
    Main::Grid_Categories_Western,   Main::Grid_Categories_Sci_Fi,
    Main::Grid_Categories_War,       Main::Grid_Categories_Musical,
    Main::Grid_Categories_Cop,       Main::Grid_Categories_Romance,
    Main::Grid_Categories_Series,    Main::Grid_Categories_Thriller,
    Main::Grid_Categories_Terror,    Main::Grid_Categories_Another};
// Lists the four type keys in their declaration order.
inline constexpr std::array<LanguageKey, 4> kTypeKeys = {Main::List_Clip, Main::List_Movie,
                                                         Main::List_Trailer, Main::List_Other};
// Lists the eight column heading keys in declaration order, Name to Cover.
inline constexpr std::array<LanguageKey, 8> kColumnHeadingKeys = {
    Main::Grid_Col_Name,           Main::Grid_Col_Categorie, Main::Grid_Col_Type,
    Main::Grid_Col_Classification, Main::Grid_Col_Actors,    Main::Grid_Col_Comments,
    Main::Grid_Col_Directory,      Main::Grid_Col_Cover};
// Lists the twelve About lines from 1 to 12.
inline constexpr std::array<LanguageKey, 12> kAboutKeys = {
    Main::Text_About1, Main::Text_About2,  Main::Text_About3,  Main::Text_About4,
    Main::Text_About5, Main::Text_About6,  Main::Text_About7,  Main::Text_About8,
    Main::Text_About9, Main::Text_About10, Main::Text_About11, Main::Text_About12};
// The size must match the initializer count. More initializers than the size do not compile. Fewer
// leave the trailing entries value-initialized, with null section and name pointers, and a loop
// over kAllKeys would reach them. Adding a key therefore means adding it to its namespace, to this
// list and to the size, here 92.
inline constexpr std::array<LanguageKey, 92> kMainKeys = {Main::Button_Close,
                                                          Main::Button_Maximize,
                                                          Main::Button_Restore,
                                                          Main::Button_Minimize,
                                                          Main::Tab_Library,
                                                          Main::Tab_Screen_Video,
                                                          Main::Tab_Preferences,
                                                          Main::Tab_Club,
                                                          Main::Tab_About,
                                                          Main::Button_New,
                                                          Main::Button_Edit,
                                                          Main::Button_Delete,
                                                          Main::Button_Add_Folder,
                                                          Main::Button_Update_Program,
                                                          Main::Button_Visual_Style,
                                                          Main::Label_Pink,
                                                          Main::Label_Blue,
                                                          Main::Label_Green,
                                                          Main::Label_Orange,
                                                          Main::Button_FullScreen,
                                                          Main::Button_FullScreen_1,
                                                          Main::Button_FullScreen_2,
                                                          Main::Button_Stretch,
                                                          Main::Label_Name,
                                                          Main::Label_Categorie,
                                                          Main::Label_Type,
                                                          Main::Label_Rating,
                                                          Main::Label_Actors,
                                                          Main::Label_Directory,
                                                          Main::Label_Cover,
                                                          Main::Label_Comments,
                                                          Main::Button_Ok,
                                                          Main::Button_Cancel,
                                                          Main::Close_Info,
                                                          Main::Label_Info,
                                                          Main::Label_Language_Program,
                                                          Main::Label_Directory_Database,
                                                          Main::Button_Backup,
                                                          Main::Button_Clear,
                                                          Main::Check_Updates,
                                                          Main::Label_Positioning,
                                                          Main::Option_Left,
                                                          Main::Option_Right,
                                                          Main::Button_Apply,
                                                          Main::Button_Learn_More,
                                                          Main::Button_Home,
                                                          Main::Button_Action,
                                                          Main::Button_Animation,
                                                          Main::Button_Adventure,
                                                          Main::Button_Comedy,
                                                          Main::Button_Drama,
                                                          Main::Button_Sci_Fi,
                                                          Main::Button_Cop,
                                                          Main::Button_Romance,
                                                          Main::Button_Thriller,
                                                          Main::Button_Terror,
                                                          Main::Button_War,
                                                          Main::Button_Serie,
                                                          Main::Label_Website,
                                                          Main::Label_Version,
                                                          Main::Label_Contact,
                                                          Main::Label_Featured_Movies,
                                                          Main::Label_Back,
                                                          Main::Label_No_Movie_Found,
                                                          Main::Button_Recent,
                                                          Main::Button_Favorites,
                                                          Main::Button_Request,
                                                          Main::Button_Watch_Online,
                                                          Main::Button_I_Like,
                                                          Main::Button_View_List,
                                                          Main::Button_View_Icon,
                                                          Main::Button_View_Gallery,
                                                          Main::Label_No_Movie_Available,
                                                          Main::Label_Click_Here,
                                                          Main::Button_Close_Stream,
                                                          Main::Button_Refresh_Stream,
                                                          Main::Grid_Categories_Title,
                                                          Main::Grid_Categories_All,
                                                          Main::Error_Name,
                                                          Main::Error_Categorie,
                                                          Main::Error_Type,
                                                          Main::Title_New,
                                                          Main::Title_Edit,
                                                          Main::Tip_Text_Kept_Whole,
                                                          Main::Text_Release_Year,
                                                          Main::Text_Rating,
                                                          Main::Text_People_Like,
                                                          Main::Label_State,
                                                          Main::Browser_Opening,
                                                          Main::Browser_Downloading,
                                                          Main::Browser_Done,
                                                          Main::Browser_Failed};
// All 75 [Message] keys in declaration order. The same size rule applies as for kMainKeys.
inline constexpr std::array<LanguageKey, 75> kMessageKeys = {
    Message::Button_Close,
    Message::Label_Yes,
    Message::Label_Ok,
    Message::Label_No,
    Message::Question_Delete_All_Records_1,
    Message::Question_Delete_All_Records_2,
    Message::Info_Process_Completed,
    Message::Question_Delete_Record,
    Message::Error_Could_Not_Load_Image,
    Message::Error_Supports_Type,
    Message::Error_Record_Not_Location,
    Message::Info_Vote_attributed,
    Message::Info_Thank_You,
    Message::Question_Backup_1,
    Message::Question_Backup_2,
    Message::Info_Backup_Successfully,
    Message::Error_Occurred_Backup,
    Message::Error_Load_Library,
    Message::Error_Library_Not_Saved,
    Message::Error_Save_Library,
    Message::Error_Library_Full,
    Message::Error_Library_Damaged,
    Message::Error_Library_Damaged_One,
    Message::Error_Library_Damaged_All_Read,
    Message::Error_Library_Ids_Renumbered,
    Message::Error_Library_Ids_Renumbered_One,
    Message::Error_Library_Films_Repeated,
    Message::Error_Library_Films_Repeated_One,
    Message::Error_Library_Line_Ends,
    Message::Error_Library_Line_Ends_One,
    Message::Error_Library_Blank_Rows,
    Message::Error_Library_Blank_Rows_One,
    Message::Error_Library_Space_Rows,
    Message::Error_Library_Space_Rows_One,
    Message::Error_Library_Rows_Moved,
    Message::Error_Library_Damaged_Maybe,
    Message::Error_Library_Film_Counts,
    Message::Error_Library_Film_Counts_Found,
    Message::Error_Library_Last_Line_Cut,
    Message::Error_Library_Two_Counts,
    Message::Error_Library_No_Count,
    Message::Error_Library_Damaged_Kept,
    Message::Error_Library_Not_Utf8,
    Message::Error_Library_Not_A_File,
    Message::Error_Library_Original_Not_Kept,
    Message::Info_Library_Windows1252_Kept,
    Message::Error_Library_Windows1252_Not_Kept,
    Message::Error_Path_Not_Storable,
    Message::Error_Paths_Not_Storable,
    Message::Error_Update_Not_Started,
    Message::Error_Lock_Refused,
    Message::Error_Preferences_Utf16,
    Message::Error_Video_Missing,
    Message::Error_Video_Not_A_File,
    Message::Error_Video_Unreadable,
    Message::Error_Video_Refused,
    Message::Error_Video_Stopped,
    Message::Error_Player_Missing,
    Message::Error_Player_Damaged,
    Message::Error_Player_Elements_Missing,
    Message::Error_Video_No_Decoder,
    Message::Error_Video_Damaged,
    Message::Error_Browser_Missing,
    Message::Error_Browser_Damaged,
    Message::Error_Details,
    Message::Error_Cover_Missing,
    Message::Error_Cover_Not_A_File,
    Message::Error_Cover_Unreadable,
    Message::Error_Cover_File_Too_Large,
    Message::Error_Cover_Unknown_Kind,
    Message::Error_Cover_Damaged,
    Message::Error_Cover_Too_Large,
    Message::Error_Cover_Too_Much_Memory,
    Message::Error_Cover_Too_Slow,
    Message::Error_Pictures_Missing};
// All seven [Setup] keys in declaration order.
inline constexpr std::array<LanguageKey, 7> kSetupKeys = {
    Setup::Button_Close, Setup::Label_Welcome, Setup::Label_Set,          Setup::Label_Language,
    Setup::Button_Ok,    Setup::Button_Cancel, Setup::Error_Create_Folder};
// All nine [New_Library] keys in declaration order.
inline constexpr std::array<LanguageKey, 9> kNewLibraryKeys = {
    New_Library::Title,           New_Library::Button_Close,    New_Library::Label_Search,
    New_Library::Button_Search_1, New_Library::Button_Search_2, New_Library::Button_Find,
    New_Library::Info_Files,      New_Library::Info_Add_1,      New_Library::Info_Add_2};
// All 34 [Update] keys in declaration order, the twenty first keys followed by the fourteen error
// keys.
inline constexpr std::array<LanguageKey, 34> kUpdateKeys = {Update::Title,
                                                            Update::Button_Close,
                                                            Update::Location_Program,
                                                            Update::Check_Start_Program,
                                                            Update::Error_Download_Program,
                                                            Update::Select_Folder,
                                                            Update::Label_State,
                                                            Update::Button_Ok,
                                                            Update::Button_Cancel,
                                                            Update::Error_Start_Program,
                                                            Update::Error_Verify_Program,
                                                            Update::Error_No_Release_Key,
                                                            Update::Error_Address_Not_Allowed,
                                                            Update::Error_No_Download_Address,
                                                            Update::Error_Other_Program,
                                                            Update::Error_Not_Newer,
                                                            Update::Error_Redirect_Not_Allowed,
                                                            Update::Error_Server_Answer,
                                                            Update::Error_Not_Enough_Space,
                                                            Update::Error_Write_Program,
                                                            Update::Error_Disk_Full,
                                                            Update::Error_Disk_Error,
                                                            Update::Error_Free_Space_Unknown,
                                                            Update::Error_Destination_Is_Folder,
                                                            Update::Error_No_Statement,
                                                            Update::Error_Statement_Unreadable,
                                                            Update::Error_Version_Unreadable,
                                                            Update::Error_Hash_Unreadable,
                                                            Update::Error_Not_A_Program,
                                                            Update::Error_Bad_Release_Key,
                                                            Update::Error_Secure_Connection,
                                                            Update::Error_Program_Name,
                                                            Update::Error_No_Folder,
                                                            Update::Error_Download_Too_Slow};

// Every list above.
inline constexpr std::array<std::span<const LanguageKey>, 9> kAllKeys = {
    kCategoryKeys, kTypeKeys,  kColumnHeadingKeys, kAboutKeys, kMainKeys,
    kMessageKeys,  kSetupKeys, kNewLibraryKeys,    kUpdateKeys};

} // namespace LanguageKeys

// The short name the windows read their texts by: Lng::Main::Button_New.
namespace Lng = LanguageKeys;
