#pragma once
// Positions of the prompts in the prompt database; callers ask prompts by these numbers.
// Identifiers are not unique, so the position is the only address of a prompt.

namespace quorvel {

inline constexpr int kPromptEnterMasterPassword = 0;     // [ENTMPW]
inline constexpr int kPromptNoDatabase = 1;              // [NODB]
inline constexpr int kPromptYesNo = 2;                   // [YESNO]       BANNER
inline constexpr int kPromptReenterMasterPassword = 3;   // [RENTMPW]
inline constexpr int kPromptDatabaseName = 4;            // [DBNAME2]
inline constexpr int kPromptMainMenu = 5;                // [MAIN MENU]   COLOR1 COLOR2 COLOR3 BANNER
inline constexpr int kPromptDisplayOptions = 6;          // [DISPLAY OPTIONS]
inline constexpr int kPromptRange = 7;                   // [RANGE]       NUMSIZ INT ITEMS OPERATION
inline constexpr int kPromptRangeContinued = 8;          // [RANGE CONT]  NUMSIZ INT ITEMS OPERATION
inline constexpr int kPromptEnterNewMasterPassword = 9;  // [ENTNMPW]
inline constexpr int kPromptReenterNewMasterPassword = 10;  // [RENTNMPW]
inline constexpr int kPromptEnterAMasterPassword = 11;      // [ENTAMPW]
inline constexpr int kPromptReenterAMasterPassword = 12;    // [RENTAMPW]
inline constexpr int kPromptSaveFileName = 13;              // [ENTSFNAM]    TITLE DEFAULT
inline constexpr int kPromptEditMenu = 14;                  // [EDIT MENU]
inline constexpr int kPromptDelete = 15;                    // [DELETE]
inline constexpr int kPromptSecretName = 16;                // [ENTSECNAM]
inline constexpr int kPromptLocation = 17;                  // [ENTLOC]
inline constexpr int kPromptAccount = 18;                   // [ENTACCNT]
inline constexpr int kPromptPassword = 19;                  // [ENTPW]
inline constexpr int kPromptChange = 20;                    // [CHANGE]
inline constexpr int kPromptChangeLine = 21;                // [CHNGSEC]     MAXREPLY
inline constexpr int kPromptChangeArchive = 22;             // [CHNGARCH]    STATE
inline constexpr int kPromptChangeSecretName = 23;          // [CHNGSECNAM]  STATE
inline constexpr int kPromptChangeField = 24;               // [CHNGSEC]     WHAT STATE
inline constexpr int kPromptChangeVisibility = 25;          // [CHNGVIS]     WHAT STATE
inline constexpr int kPromptChangeAuxCount = 26;            // [CHNGAUXPW]   STATE
inline constexpr int kPromptChangeAuxName = 27;             // [CHNGAUXNAM]  WHAT STATE
inline constexpr int kPromptChangeAuxValue = 28;            // [CHNGAUXVAL]  WHAT STATE
inline constexpr int kPromptChangeAuxVisibility = 29;       // [CHNGVIS]     WHAT STATE
inline constexpr int kPromptGenerateOrEnter = 30;           // [GENORENT]
inline constexpr int kPromptGeneratorOption = 31;           // [CHGGENWDOPT]
inline constexpr int kPromptSetLowerCase = 32;              // [SETLOWCASE]  STATE
inline constexpr int kPromptSetUpperCase = 33;              // [SETUPCASE]   STATE
inline constexpr int kPromptSetNumbers = 34;                // [SETNUMS]     STATE
inline constexpr int kPromptSetAllChars = 35;               // [SETALLCHAR]  STATE
inline constexpr int kPromptSetFirstChar = 36;              // [SET1STCHAR]  STATE
inline constexpr int kPromptSetEachChar = 37;               // [SETEACHCHAR] STATE
inline constexpr int kPromptSetWordLength = 38;             // [SETWORDLEN]  STATE
inline constexpr int kPromptOptionsMenu = 39;               // [OPTSMENU]    SYNCREM
inline constexpr int kPromptPressReturn = 40;               // [PRESSRET]
inline constexpr int kPromptGlobalOptions = 41;             // [GLOBOPTS]
inline constexpr int kPromptSetBackupCount = 42;            // [SETNUMBU]    MAXBACKUPS
inline constexpr int kPromptSetBackupAge = 43;              // [SETNUMBU]    MINBACKUPAGE
inline constexpr int kPromptManageRemote = 44;              // [MANREMT]
inline constexpr int kPromptChangeRemote = 45;              // [CHNGREMT]    WHAT STATE
inline constexpr int kPromptRemoteServerType = 46;          // [REMSVTP]
inline constexpr int kPromptDatabaseOptions = 47;           // [DBOPTS]
inline constexpr int kPromptSetHashCycles = 48;             // [SETNUMHASH]  MAXHASHCALLS
inline constexpr int kPromptSetReserve = 49;                // [SETMINVECT]  MAXVECTORLENGTH
inline constexpr int kPromptSetHashAuto = 50;               // [SETHASHAUTO]
inline constexpr int kPromptSetReserveAuto = 51;            // [SETAUTOVECT]
inline constexpr int kPromptSaveFile = 52;                  // [SAVEFILE]    DEFFOLDER FILENAME
inline constexpr int kPromptEnterFolder = 53;               // [ENTDIRNAM]
inline constexpr int kPromptEnterFileName = 54;             // [ENTFILNAM]
inline constexpr int kPromptOpenFile = 55;                  // [OPENFILE]    DEFFOLDER FILENAME
inline constexpr int kPromptCount = 56;

}  // namespace quorvel
