// Checks the language files that ship in res/lang: which slots each language holds, and that
// a translation keeps the line breaks and marks of its English text.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "core/interface_texts.h"
#include "platform/os/special_folders.h"
#include "texts/language_file.h"
#include "texts/language_loading.h"

namespace {

using TextMap = std::map<std::string, std::string>;

// Lower case, because Load puts the code into the file name as it stands; LanguageFilePathFor,
// which would lower it, is not used there. Italian is missing here because it words far more than
// these five and has a test of its own.
const char* const kPartialCodes[] = {"de", "fr", "es", "pt", "nl"};

// The texts that only Italian and English word; the five other languages leave them to
// whatever was loaded before.
const std::set<std::string>& ItalianAndEnglishOnly() {
  // The 217 slots here are what separates the 980 of English from the 763 of the partial
  // languages. An entry binds both sides: English must hold the slot and none of the five may. To
  // give the five a wording for one of them, add it to all five files, take the entry out and
  // raise the 763. "about_text" is listed although Italian lacks it too; the Italian test takes
  // that slot out by itself.
  static const std::set<std::string> names{"about_text",
                                           "visual_metronome_midi",
                                           "import_song_audio_multitrack",
                                           "import_a_songlist_concatenate_from_a",
                                           "convert_lyrics_in_lyrics3_format",
                                           "2_lines_at_the_top_karaoke",
                                           "line_by_line_6_rows",
                                           "line_by_line_5_rows",
                                           "karaoke_source_priority_0",
                                           "karaoke_source_priority_1",
                                           "karaoke_source_priority_2",
                                           "karaoke_uppercase_lowercase",
                                           "karaoke_letter_case_0",
                                           "karaoke_letter_case_1",
                                           "karaoke_letter_case_2",
                                           "create_mp3_2_tracks",
                                           "priority_karaoke_mp3",
                                           "priority_format_tamboro_embedded",
                                           "priority_format_id3v2_sylt",
                                           "priority_sysex_karaoke_d_ovaz",
                                           "new_songs_downloaded",
                                           "repair_database",
                                           "use_settings_for_minimum_requirements",
                                           "midi_chord_saving_format",
                                           "choose_the_main_file_for_the",
                                           "operation_completed",
                                           "i_have_read_the_terms_of",
                                           "send_song_list_online_report_for",
                                           "txt_rtf_display_0",
                                           "txt_rtf_display_1",
                                           "txt_rtf_display_2",
                                           "hide_info_extra_song_sysex",
                                           "show_chord_duration_bar",
                                           "use_touchscreen_up_or_down_for",
                                           "auto_open_visual_mixer_when_audio",
                                           "use_native_osx_driver_never_disable",
                                           "do_not_change_pitch_for_second",
                                           "reset_audio_and_midi_settings_to",
                                           "audio_direct_in_line_out1",
                                           "audio_video_sync_in_advanced_mode",
                                           "show_scrolling_bar_in_tablet_mode",
                                           "linked_video_in_syncro_with_master",
                                           "text_on_video_in_overlay_only",
                                           "open_txt_linked_in_tamboro_notepad",
                                           "show_countdown_and_watch_in_karaoke",
                                           "tempo_to_the_right_of_the",
                                           "tempo_to_the_left_of_the",
                                           "genre_notes_to_the_right_of",
                                           "genre_notes_to_the_left_of",
                                           "enable_tempo_change",
                                           "keep_image_aspect_ratio",
                                           "color_favourite_songs",
                                           "scanlines_simulate_tv_crt_screen",
                                           "smoothing_scrolling",
                                           "don_t_show_image_pdf_linked",
                                           "txt_rtf_display_3",
                                           "processor_architecture",
                                           "duplicate_midi_signal_midi_out_tse",
                                           "increase_resolution_requires_cpu_performance",
                                           "animate_cdg_background_if_possible",
                                           "use_tcp_for_video_transmission_use",
                                           "files_with_the_same_name_were",
                                           "choose_no_to_not_overwrite_the",
                                           "proceed_to_copy_the_files_to",
                                           "restore_file_paths_scanning",
                                           "all_f10",
                                           "file_transfer",
                                           "create_or_edit_tmt_file_audio",
                                           "open_folder_tamboro_documents",
                                           "open_close_webcam_window",
                                           "you_need_to_update_the_software",
                                           "other_windows",
                                           "other_controls",
                                           "songbook_mode_settings",
                                           "video_recorder",
                                           "merge_artist_title",
                                           "merge_title_artist",
                                           "choose_or_create_a_folder_in",
                                           "create_tamboro_gold_ios_database",
                                           "visual_tracks",
                                           "select_vlc_engine_v_2_v",
                                           "start_a_new_recording_in_midi",
                                           "midi_recording_will_start_when_you",
                                           "midi_recorder",
                                           "show_hide_status_bars",
                                           "go_to_the_mp3_2_tracks",
                                           "chord_transposer",
                                           "mp3_and_video_chord_and_bpm",
                                           "video_engine_tamboro_tff_settings",
                                           "unlock_open_padlock_to_modify",
                                           "add_to_favourites",
                                           "remove_from_favourites",
                                           "shuffle_randomly_f10_list",
                                           "screen_sharing",
                                           "share_your_screen_with_the_kawenamusic",
                                           "release_here_to_book_the_song",
                                           "the_database_has_not_been_saved",
                                           "proceed_with_loading_the_complete_database",
                                           "the_sync_id_for_this_computer",
                                           "synchronize_the_database_with_synchronization_id",
                                           "database_synchronization_terms_of_service",
                                           "use_of_the_database_synchronization_web",
                                           "do_you_accept_the_database_synchronization",
                                           "online_sync_completed",
                                           "the_online_backup_service_for_this",
                                           "the_database_is_filtered_or_has",
                                           "yes_but_don_t_update_title",
                                           "no_valid_files_found_send_the",
                                           "path_not_found_cannot_create_in",
                                           "which_device_do_you_want_to",
                                           "we_re_giving_you_3_gb",
                                           "attempts_to_repair_a_damaged_database",
                                           "send_the_song_list_online_webmonitor",
                                           "the_song_list_will_be_sent",
                                           "check_rename_filename_and_verify_its",
                                           "one_or_more_files_already_exist",
                                           "rename_songlist",
                                           "are_you_sure_you_want_to_permanently_delete_all",
                                           "are_you_sure_you_want_to_permanently_delete_files",
                                           "to_save_the_settings_it_is",
                                           "terms_of_service_of_tamboro_audio",
                                           "use_of_tamboro_audio_ai_is",
                                           "accept_the_terms_of_service_of",
                                           "insert_e_mail_and_password_of",
                                           "set_the_pre_count_to_0",
                                           "do_you_want_keep_current_database",
                                           "playback_of_multitrack_files_on_arm",
                                           "info_this_computer_do_not_support",
                                           "il_database_has_tamboro_14_format",
                                           "delete_all_occurrences_of_lyrics",
                                           "delete_all_occurrences_of_chords",
                                           "save_markers_cue_points_in_the",
                                           "change_karaoke_row_color",
                                           "nb_chords_will_be_replaced_with",
                                           "step_reallign_text_at_this_time",
                                           "loop_to_marker",
                                           "jump_to_marker",
                                           "continuous_loop",
                                           "delete_selected_lyrics",
                                           "delete_selected_chords",
                                           "to_select_press_left_mouse_button",
                                           "extraction_of_singles_tracks",
                                           "select_a_folder_in_which_the",
                                           "save_splitted_tracks_multitrack",
                                           "select_a_main_track_where_add",
                                           "the_midi_will_be_saved_according",
                                           "save_midi_in_advanced_mode",
                                           "switch_to_classic_mode_and_audio",
                                           "events_related_to_the_audio_file",
                                           "seek_rewind_when_backspace_back",
                                           "show_chords_in_guitar_mode",
                                           "show_chords_only_acronyms",
                                           "use_triplets_general_sign",
                                           "show_semplified_sheet",
                                           "use_key_signature",
                                           "show_chords_in_piano_mode",
                                           "sheet_lyrics",
                                           "guitar_tablature_mode_tab",
                                           "an_audio_file_containing_the_karaoke",
                                           "continue",
                                           "remove_the_file_from_the_tmt",
                                           "file_tmt_has_been_created",
                                           "accpet_connection_from",
                                           "accept_master_connection_full_control_from",
                                           "enable_disable_karaoke_broadcast_on_web",
                                           "copy_link_to_clipboard",
                                           "open_web_monitor_page",
                                           "generate_qr_code",
                                           "do_you_want_to_close_the",
                                           "keep_in_background",
                                           "close_service",
                                           "refresh_messages",
                                           "manual_refresh",
                                           "last_12_hours",
                                           "since_start",
                                           "answer_to",
                                           "ban_user_for",
                                           "unban_user",
                                           "delete_message",
                                           "delete_alla_messages_nb_warning_this",
                                           "delete_all_messages_of_user",
                                           "send_a_message_to_all_users",
                                           "enable_disable_broadcast_to_tamboro_remote",
                                           "put_all_songs_in_f10_max",
                                           "rename",
                                           "send_note_field_to_karaoke_monitor",
                                           "allow_rename_file_on_disk",
                                           "no_results_or_saturated_or_no",
                                           "search_more",
                                           "from_internal_search",
                                           "the_file_can_have_a_maximum",
                                           "attention_proceed_with_the_processing_the",
                                           "to_use_the_ai_service_you",
                                           "we_are_improving_your_service",
                                           "the_server_will_be_back_online",
                                           "server_unreachable_we_were_unable_to",
                                           "log_in_to_the_service",
                                           "background_songs_image",
                                           "start_from_the_current_point_of",
                                           "shuffle_randomly_the_songlist",
                                           "remove",
                                           "files_mp3_mp3_with_2_tracks",
                                           "main_mp3_track_backtrack",
                                           "secondary_mp3_track_solo_vocal",
                                           "file_too_long",
                                           "youtube_private_use_notice_0",
                                           "initial_patch_program",
                                           "to_patch_program",
                                           "only_mp3_or_video_audio_files",
                                           "metatags_added_to_mp3_file",
                                           "calculate_tempo_bpm",
                                           "calculate_song_key",
                                           "to_stream_video_you_need_to",
                                           "set_and_restart_tamboro",
                                           "don_t_ask_me_again",
                                           "close_and_finalize_this_song_mix",
                                           "element_size_is_different_from_100"};
  return names;
}

// Reads a file into a map of its own and not through InterfaceTexts(), so the tests see the text
// as the file holds it: placeholders are still in place, and no language loaded earlier can fill a
// gap.
TextMap Load(const std::string& code) {
  const auto file = tb::ReadLanguageFile(tb::LanguageFolder() + "/" + code + ".lang");
  // A damaged file fails here but doesn't end the test, which goes on with an empty map. The
  // missing slots reported after that all have this one cause, so read the first failure first.
  EXPECT_TRUE(file.ok()) << file.error;
  // Nothing is lost by going from the list to a map, since the parser turns down a file that holds
  // a slot twice. Only the file order is given up.
  return TextMap(file.texts.begin(), file.texts.end());
}

// Sets compare as a whole, so a single EXPECT_EQ on two of them finds missing and surplus slots
// alike.
std::set<std::string> Keys(const TextMap& texts) {
  std::set<std::string> keys;
  for (const auto& [slot, text] : texts) keys.insert(slot);
  return keys;
}

// The search goes on behind each match, so matches don't overlap: "&&&&" holds "&&" twice, not
// three times. The searched text must not be empty, because the step would then be zero and the
// loop would never end.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
    ++n;
  return n;
}

// Access-key marks: a single "&" (a "&&" shows one "&" and marks nothing).
size_t AccessKeys(const std::string& text) {
  // Pairs are taken from the left. "&Save && E&xit" gives 2, the marks before S and x; "&&&A" is
  // one pair and one mark and gives 1. A single "&" at the very end counts as a mark as well.
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (i + 1 < text.size() && text[i + 1] == '&') {
      // Passes the second half of the pair. Otherwise the next round would look at it alone and
      // count it as a mark.
      ++i;
      continue;
    }
    ++n;
  }
  return n;
}

// A multiset, so a placeholder that English uses twice must be there twice in the translation too.
// The order doesn't matter, as another language may need the words in another order.
std::multiset<std::string> Placeholders(const std::string& text) {
  // Static because this runs for text after text, and building a regex costs far more than using
  // it. Only ASCII letters between the braces count: "{ApplicationName}" matches, while "{}" and
  // "{0}" don't.
  static const std::regex placeholder(R"(\{[A-Za-z]+\})");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

TEST(LanguageFiles, EnglishWordsEveryText) {
  const TextMap en = Load("en");
  // A new English slot raises this number. It raises the 763 of the partial languages as well,
  // unless the slot goes into ItalianAndEnglishOnly.
  EXPECT_EQ(en.size(), 980u);
  for (const auto& [slot, text] : en) {
    // The eleventh tip is empty in every language.
    if (slot != "interface_tip_10") {
      EXPECT_FALSE(text.empty()) << slot;
    }
  }
  // Tips 0 to 17 must be there and slot 18 must not, which ties the file to kInterfaceTipCount. A
  // further tip needs the file and the constant changed together; otherwise RandomTipIndex would
  // never pick it.
  for (int i = 0; i < tb::kInterfaceTipCount; ++i)
    EXPECT_TRUE(en.count(tb::InterfaceTipSlot(i))) << i;
  EXPECT_FALSE(en.count(tb::InterfaceTipSlot(tb::kInterfaceTipCount)));
  // The slots that the foundation code reads by name.
  const TextMap foundation{
      {"ok", "OK"}, {"cancel", "&Cancel"},     {"yes", "&YES"},
      {"no", "NO"}, {"error_title", "Error!"}, {"tips_title", "Not everyone knows that:"}};
  // A missing slot makes at() throw, which ends this test at that point; a different wording is
  // only noted, and the loop goes on.
  for (const auto& [slot, text] : foundation) EXPECT_EQ(en.at(slot), text) << slot;
  // Finds an entry that is misspelt or whose slot was renamed in English. The partial test would
  // not name it, since erasing a slot that isn't there does nothing.
  for (const auto& slot : ItalianAndEnglishOnly()) EXPECT_TRUE(en.count(slot)) << slot;
}

TEST(LanguageFiles, ItalianWordsEveryTextButTheAboutText) {
  const TextMap en = Load("en");
  const TextMap it = Load("it");
  std::set<std::string> want = Keys(en);
  // Loading Italian has to leave the about text alone, so its file must not hold the slot. Every
  // other English slot is required, and a slot known only to Italian fails the comparison just as
  // a missing one does.
  want.erase("about_text");
  EXPECT_EQ(Keys(it), want);
  for (const auto& [slot, text] : it) {
    if (slot != "interface_tip_10") {
      EXPECT_FALSE(text.empty()) << slot;
    }
  }
}

TEST(LanguageFiles, PartialLanguagesWordExactlyTheSharedTexts) {
  std::set<std::string> want = Keys(Load("en"));
  for (const auto& slot : ItalianAndEnglishOnly()) want.erase(slot);
  // 980 English slots less the 217 listed ones. The fixed number catches a slot that leaves
  // English and the partial files at the same time, when the sets would still agree with each
  // other.
  EXPECT_EQ(want.size(), 763u);
  for (const char* code : kPartialCodes) {
    const TextMap texts = Load(code);
    // A gap in one of the five files would raise no error while the program runs: the text of the
    // language loaded before would show in its place. This comparison is where it comes to light,
    // as does a slot that only one of the five has.
    EXPECT_EQ(Keys(texts), want) << code;
    for (const auto& [slot, text] : texts) {
      if (slot != "interface_tip_10") {
        EXPECT_FALSE(text.empty()) << code << " " << slot;
      }
    }
  }
}

TEST(LanguageFiles, TranslationsKeepLineBreaksAccessKeysAndPlaceholders) {
  // Where a language words a text on another number of lines than English.
  const std::set<std::pair<std::string, std::string>> otherLines{
      {"it", "use_high_contrast_indications_requires_restarting"},
      {"de", "use_high_contrast_indications_requires_restarting"},
      {"pt", "use_high_contrast_indications_requires_restarting"},
      {"pt", "import_a_database_from_a_previous"},
      {"it", "lyrics_or_chord_sync_completed_save"},
      {"it", "youtube_private_use_notice_0"}};
  const TextMap en = Load("en");
  for (const char* code : {"it", "de", "fr", "es", "pt", "nl"}) {
    // The range-for keeps the map that Load returns alive until the loop ends, so the references
    // to slot and text hold inside the loop only.
    for (const auto& [slot, text] : Load(code)) {
      // Relies on every translated slot being an English one, which the key comparisons in the
      // tests before this one check. A stray slot makes at() throw here and ends the test.
      const std::string& english = en.at(slot);
      const std::string where = std::string(code) + " " + slot;
      // Lines are parted by CR LF pairs only.
      EXPECT_EQ(Count(text, "\r"), Count(text, "\r\n")) << where;
      // The check above finds a CR without its LF, this one an LF without its CR. The text
      // "a\r\nb\n" has one pair but two LF, so it passes the first and fails here.
      EXPECT_EQ(Count(text, "\n"), Count(text, "\r\n")) << where;
      if (!otherLines.count({code, slot})) {
        EXPECT_EQ(Count(text, "\r\n"), Count(english, "\r\n")) << where;
      } else {
        // An exception has to stay one. Once a translation has as many line breaks as its English
        // text, this fails and its entry in otherLines must go, so the list can't fill up with
        // entries that no longer apply.
        EXPECT_NE(Count(text, "\r\n"), Count(english, "\r\n")) << where;
      }
      // Only the number has to match. The mark may stand before another letter, as in "&Cancel"
      // and "&Aufhebung".
      EXPECT_EQ(AccessKeys(text), AccessKeys(english)) << where;
      // Counted apart because AccessKeys passes over pairs: "A && B" and "A B" both give 0 there,
      // so a lost "&&" would go unseen.
      EXPECT_EQ(Count(text, "&&"), Count(english, "&&")) << where;
      // Placeholder names must not be translated. The load replaces "{ApplicationName}" in exactly
      // this spelling, and any other would stay in the text for the user to see.
      EXPECT_EQ(Placeholders(text), Placeholders(english)) << where;
    }
  }
}

TEST(LanguageFiles, DialogWordsOfEveryLanguage) {
  struct Row {
    const char* slot;
    // In the order of codes further down, English first, since the loop pairs the two by index. A
    // row may stop early, and the languages behind its end are then not compared: "general" has
    // three words, so only English, Italian and German are looked at.
    std::vector<std::string> words;
  };  // en it de fr es pt nl
  // The comparison is exact, with capitals, punctuation and spaces. "Audio " ends in a space in
  // English and "Audio" has none in Italian, so trimming the texts in the files would fail these
  // rows.
  const Row rows[] = {
      {"cancel",
       {"&Cancel", "&Annulla", "&Aufhebung", "&Annuler", "&Cancelar", "&Cancelar", "&Annuleer"}},
      {"ok", {"OK", "OK", "OK", "D'accord", "Okay", "Está bem", "OK"}},
      {"yes", {"&YES", "&SI", "&JA", "&OUI", "&SI", "&SIM", "&JA"}},
      {"no", {"NO", "NO", "NEIN", "NON", "NO", "NÃO", "NEE"}},
      {"yes_plain", {"YES", "SI", "JA", "OUI", "SI", "SIM", "JA"}},
      {"error_title", {"Error!", "Error!", "Error!", "Erreur!", "¡Error!", "Erro!", "Fout!"}},
      {"warning_title",
       {"Warning!", "Attenzione!", "Warnung!", "Avertissement!", "¡Advertencia!", "Aviso!",
        "Waarschuwing!"}},
      {"info_title", {"Info", "Info", "Die Info", "Info", "Informacion", "Info", "Info"}},
      {"tips_title",
       {"Not everyone knows that:", "Non tutti sanno che :", "Nicht jeder weiß das:",
        "Tout le monde ne sait pas que:", "No todos saben eso:", "Nem todo mundo sabe disso:",
        "Niet iedereen weet dat:"}},
      // Edge spaces that differ from English.
      {"general", {"General", "Generale", "Allgemeine "}},
      {"audio", {"Audio ", "Audio"}},
      {"flag_song_with_karaoke_k",
       {"Flag Song with Karaoke / 'K' ", "Segnala Song con Karaoke 'K'"}}};
  const char* codes[] = {"en", "it", "de", "fr", "es", "pt", "nl"};
  std::map<std::string, TextMap> files;
  // Each file is read once here and not again for every row.
  for (const char* code : codes) files[code] = Load(code);
  // A slot that a file lacks reads as an empty text through the map's operator[]. It then fails as
  // a mismatch, with the code and the slot named, and the remaining rows are still checked.
  for (const auto& row : rows)
    for (size_t i = 0; i < row.words.size(); ++i)
      EXPECT_EQ(files[codes[i]][row.slot], row.words[i]) << codes[i] << " " << row.slot;
}

TEST(LanguageFiles, NeutralTextsReadTheSameInEveryLanguage) {
  const TextMap en = Load("en");
  // The slots are found by their English wording, so the list below needs no slot names and a
  // renamed slot does no harm.
  std::vector<std::string> checked;
  for (const char* english : {"Midi 1",
                              "Tamboro Classic",
                              "Audio Buffer (ms-smpl)",
                              "Reset",
                              "File",
                              "ON",
                              "OFF",
                              "Import",
                              "Jazz",
                              "Rock",
                              "Dance",
                              "Piano",
                              "Vintage",
                              "Blues",
                              " '-' -> '_'",
                              "Midi 2",
                              "Priority midi karaoke format",
                              "Tamboro GS/GM+ bank 110MB ver 9.00",
                              "Minimum - (mono) 16Kbs",
                              "Ultra Compact (mono) 32Kbs",
                              "Ultra Compact (stereo) 48Kbs",
                              "Compact - (mono) 64Kbs",
                              "Compact - (stereo) 96Kbs",
                              "Media - (stereo) 128Kbs",
                              "High - (stereo) 192Kbs",
                              "Excellent - (stereo) 256Kbs",
                              "Maximum - (stereo) 320Kbs"}) {
    // Each wording must stand in exactly one English slot. With none, the English text was changed
    // and nothing would be compared for it. With two, a slot that is rightly translated elsewhere
    // could get into the checked ones and fail below.
    size_t found = 0;
    for (const auto& [slot, text] : en)
      if (text == english) {
        checked.push_back(slot);
        ++found;
      }
    EXPECT_EQ(found, 1u) << english;
  }
  // Only the five partial languages are compared; Italian is not looked at here, so a difference
  // in its file goes unnoticed by this test.
  for (const char* code : kPartialCodes) {
    const TextMap texts = Load(code);
    // The slots must be ones the partial files hold. A wording from a slot in
    // ItalianAndEnglishOnly would make at() throw, so it can't be added to the list above.
    for (const auto& slot : checked) EXPECT_EQ(texts.at(slot), en.at(slot)) << code << " " << slot;
  }
}

// The start-up and options paths over the real files.
class ShippedLanguages : public testing::Test {
 protected:
  // The about text takes in the application name at the moment English is loaded, so the name has
  // to be right before a test calls Start. No program folder is set here: the files come from the
  // one ProgramFolder() already gives.
  void SetUp() override {
    tb::ApplicationName() = tb::kApplicationName;
  }
  // The table is shared by the whole program. Emptying it keeps this test's texts from showing
  // through in a later one.
  void TearDown() override { tb::InterfaceTexts().reset(); }
  // Gives a reference, so a text that is needed after another load is copied into a string first,
  // as italianRepair and englishTip are.
  static const std::string& T(const std::string& slot) { return tb::InterfaceTexts().Get(slot); }
  // The same two loads as RunStartupLanguageStep, but without its bookkeeping: LanguageCode() and
  // lang.def are neither read nor changed. For "EN" the second load repeats the first and changes
  // nothing.
  static void Start(const char* code) {
    tb::LoadLanguageStrings("EN");
    tb::LoadLanguageStrings(code);
  }
};

TEST_F(ShippedLanguages, PortugueseStartKeepsEnglishWhereItHasNoWording) {
  Start("PT");
  EXPECT_EQ(T("yes"), "&SIM");
  EXPECT_EQ(T("no"), "NÃO");
  // This slot and repair_database are both in ItalianAndEnglishOnly. The Portuguese file lacks
  // them, so the English loaded first must still be there.
  EXPECT_EQ(T("karaoke_letter_case_1"), "Show in UPPERCASE");
  EXPECT_EQ(T("repair_database"), "Repair Database");
  // With 0 as its second argument rfind can match at the very start only, so a result of 0 means
  // that the text begins this way; whatever follows is free to change. The version is written out
  // here and not taken from kProgramVersion, so the two have to be changed together.
  EXPECT_EQ(T("about_text").rfind("Application Name: Tamboro Pro Vivod\r\n Version 16.0.13\r\n", 0),
            0u);
  // The table needs no reset in between: Start loads English first, and that file holds every slot
  // the Portuguese one has, so nothing Portuguese is left under the French.
  Start("FR");
  EXPECT_EQ(T("ok"), "D'accord");
}

TEST_F(ShippedLanguages, ChangeFromItalianToGermanKeepsItalianForTheRest) {
  Start("IT");
  const std::string italianRepair = T("repair_database");
  // Guards the test itself. If Italian had the English wording here, the last check couldn't tell
  // which of the two languages had stayed.
  EXPECT_NE(italianRepair, "Repair Database");
  // Loaded directly and not through Start, as a change in the options window does it. Start("DE")
  // would load English first, and the repair text would then be English instead of Italian.
  tb::LoadLanguageStrings("DE");
  EXPECT_EQ(T("cancel"), "&Aufhebung");
  EXPECT_EQ(T("repair_database"), italianRepair);
}

TEST_F(ShippedLanguages, ChangeFromEnglishToDutchLeavesTheOthersEnglish) {
  // Start("EN") leaves nothing but English in the table, so each slot that Dutch lacks can be held
  // against the English file below.
  Start("EN");
  const TextMap en = Load("en");
  tb::LoadLanguageStrings("NL");
  EXPECT_EQ(T("no"), "NEE");
  for (const auto& slot : ItalianAndEnglishOnly()) {
    // The table holds this text with the application name filled in, while the map has it as the
    // file does, with the placeholder, so the two can't be equal.
    if (slot == "about_text") continue;
    EXPECT_EQ(T(slot), en.at(slot)) << slot;
  }
  // Loading a table a second time changes nothing.
  tb::LoadLanguageStrings("NL");
  EXPECT_EQ(T("no"), "NEE");
}

TEST_F(ShippedLanguages, EveryLanguageShowsItsOwnTips) {
  Start("EN");
  // Copied before the loop, because every Start writes over this slot.
  const std::string englishTip = T(tb::InterfaceTipSlot(0));
  for (const char* code : {"IT", "DE", "FR", "ES", "PT", "NL"}) {
    // English goes in first each time, so a language without its own title or first tip would show
    // the English one and fail the comparisons with English below.
    Start(code);
    EXPECT_NE(T("tips_title"), "Not everyone knows that:") << code;
    for (int i = 0; i < tb::kInterfaceTipCount; ++i) {
      // Index 10 is the eleventh tip, which is left empty on purpose in all the files.
      if (i != 10) {
        EXPECT_FALSE(T(tb::InterfaceTipSlot(i)).empty()) << code << i;
      }
    }
    // Only the first tip is held against English. The loop above would accept an English tip left
    // showing through a gap, but the key comparisons for Italian and the partial languages find
    // such a gap in the files.
    EXPECT_NE(T(tb::InterfaceTipSlot(0)), englishTip) << code;
  }
}

}  // namespace
