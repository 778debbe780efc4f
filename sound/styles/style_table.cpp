#include "sound/styles/style_table.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/os/special_folders.h"

namespace tb {
namespace {

// The styles shipped with the program; scripts/make-styles writes their files from these lines.
constexpr const char* kBuiltInStyles[] = {
      "Metronome 4/4,metro_std.tsty,4/4,0,0,120,192,1,1,0",
      "Metronome 3/4,metro_3_4.tsty,3/4,0,1,120,192,1,1,0",
      "Metronome 2/4,metro_2_4.tsty,2/4,0,2,120,192,1,1,0",
      "Metronome 5/4,metro_5_4.tsty,5/4,0,3,120,192,1,1,0",
      "Metronome 6/4,metro_6_4.tsty,6/4,0,4,120,192,1,0,0",
      "Metronome 7/4,metro_7_4.tsty,7/4,0,5,120,192,1,0,0",
      "Metronome 9/4,metro_9_4.tsty,9/4,0,6,120,192,1,0,0",
      "Metr. Merengue,metro_merengue.tsty,2/4,0,7,120,192,1,0,0",
      "Metr. 4/4 Cym,metro_4_4_cym.tsty,4/4,0,8,120,192,1,0,0",
      "Metr. 3/4 Cym,metro_3_4_cym.tsty,3/4,0,9,120,192,1,0,0",
      "Metr. 5/4 Cym,metro_5_4_cym.tsty,5/4,0,10,120,192,1,0,0",
      "Metronome 3/8,metro_3_8.tsty,3/8,0,11,120,96,1,0,3",
      "Metr. Comp 12/8,metro_12_8.tsty,12/8,0,12,120,96,1,0,3",
      "Metronome 5/8,metro_5_8.tsty,5/8,0,16,120,96,1,0,3",
      "Metronome 6/8,metro_6_8.tsty,6/8,0,17,120,96,1,0,3",
      "Metronome 7/8,metro_7_8.tsty,7/8,0,18,120,96,1,0,3",
      "Metronome 9/8,metro_9_8.tsty,9/8,0,19,120,96,1,0,3",
      "Metr. Comp 6/8,metro_comp_6_8.tsty,6/8,0,20,120,96,1,0,3",
      "Metr. Comp 9/8,metro_comp_9_8.tsty,9/8,0,21,120,96,1,0,3",
      "16 Beat 1,16beat1.tsty,4/4,1,0,100,480,0,1,0",
      "16 Beat 2,16_beat_2.tsty,4/4,1,1,101,480,0,0,5",
      "Pop English,pop_english.tsty,4/4,1,2,95,480,0,0,5",
      "Manchester Pop,manchester_pop.tsty,4/4,1,3,102,480,0,0,5",
      "All Beat style,all_beat_style.tsty,4/4,1,4,96,480,0,0,5",
      "All Pop style,all_pop_style.tsty,4/4,1,5,103,480,0,0,5",
      "Easy 8 Beat,easy_8_beat.tsty,4/4,1,6,97,480,0,0,5",
      "Care Beat,care_beat.tsty,4/4,1,7,104,480,0,0,5",
      "8 Beat new 1,8_beat_new_1.tsty,4/4,1,8,98,480,0,0,5",
      "8 Beat new 2,8_beat_new_2.tsty,4/4,1,9,105,480,0,0,5",
      "16 Beat Fashion,16_beat_fashion.tsty,4/4,1,10,99,480,0,0,5",
      "Gimme Pop Style,gimme_pop_style.tsty,4/4,1,11,106,480,0,0,5",
      "Glory Beat,glory_beat.tsty,4/4,1,12,100,480,0,0,5",
      "Tommy Groove,tommy_groove.tsty,4/4,1,13,94,480,0,0,5",
      "Beat Cycle,beat_cycle.tsty,4/4,1,14,101,480,0,0,5",
      "Pop Shuffle,pop_shuffle.tsty,4/4,1,15,95,480,0,0,5",
      "Walking Beat,walking_beat.tsty,4/4,1,16,102,480,0,0,5",
      "Water Beat,water_beat.tsty,4/4,1,17,96,480,0,0,5",
      "Litte Hearts Beat,litte_hearts_beat.tsty,4/4,1,18,103,480,0,0,5",
      "Beats Forever Yes,beats_forever_yes.tsty,4/4,1,19,97,480,0,0,5",
      "Pop Rock Medium,pop_rock_medium.tsty,4/4,2,0,118,480,0,1,0",
      "Power Beat rock,power_beat_rock.tsty,4/4,2,1,125,480,0,0,5",
      "Rock Shuffle ,rock_shuffle.tsty,4/4,2,2,119,480,0,0,5",
      "Rock and Roll ,rock_and_roll.tsty,4/4,2,3,126,480,0,0,5",
      "Hard Rock ,hard_rock.tsty,4/4,2,4,120,480,0,0,5",
      "Latin Rock Mix ,latin_rock_mix.tsty,4/4,2,5,127,480,0,0,5",
      "Pop Rock 80s,pop_rock_80s.tsty,4/4,2,6,121,480,0,0,5",
      "Fast Roll 70s,fast_roll_70s.tsty,4/4,2,7,128,480,0,0,5",
      "Ambience Rock,ambience_rock.tsty,4/4,2,8,122,480,0,0,5",
      "Soul Rock,soul_rock.tsty,4/4,2,9,129,480,0,0,5",
      "Fast Shuffle Rock,fast_shuffle_rock.tsty,4/4,2,10,123,480,0,0,5",
      "Mexicana Rock,mexicana_rock.tsty,4/4,2,11,130,480,0,0,5",
      "Rock 60yrs,rock_60yrs.tsty,4/4,2,12,124,480,0,0,5",
      "Beat Move 80,beat_move_80.tsty,4/4,2,13,118,480,0,0,5",
      "Twist 1,twist_1.tsty,4/4,2,14,125,480,0,0,5",
      "Twist 2,twist_2.tsty,4/4,2,15,119,480,0,0,5",
      "Punk Rock,punk_rock.tsty,4/4,2,16,126,480,0,0,5",
      "Take Rock,take_rock.tsty,4/4,2,17,120,480,0,0,5",
      "Rock Radio,rock_radio.tsty,4/4,2,18,127,480,0,0,5",
      "Rock Go-On,rock_go_on.tsty,4/4,2,19,121,480,0,0,5",
      "Creatures Rock,creatures_rock.tsty,4/4,2,20,128,480,0,0,5",
      "Thrill Beat,thrill_beat.tsty,4/4,2,21,122,480,0,0,5",
      "Swing Fast,fast_swing.tsty,8/4,3,0,240,480,0,1,0",
      "Jazz 5/4,jazz_5_4.tsty,5/4,3,1,133,480,0,0,5",
      "Acoustic Jazz,acoustic_jazz.tsty,4/4,3,2,127,480,0,0,5",
      "Dixieland,dixieland.tsty,4/4,3,3,134,480,0,0,5",
      "Lounge Bossa,lounge_bossa.tsty,4/4,3,4,128,480,0,0,5",
      "Big Band Medium,big_band_medium.tsty,4/4,3,5,135,480,0,0,5",
      "Moon Ballad,moon_ballad.tsty,4/4,3,6,129,480,0,0,5",
      "Jazz Waltz,jazz_waltz.tsty,3/4,3,7,136,480,0,0,5",
      "Quill 5-4,quill_5_4.tsty,5/4,3,8,130,480,0,0,5",
      "Gems Big Band 1,gems_bigband1.tsty,4/4,3,9,118,480,0,0,5",
      "Gems Big Band 2,gems_bigband1.tsty,4/4,3,10,122,480,0,0,5",
      "Quill Dixie,quill_dixie.tsty,4/4,3,11,138,480,0,0,5",
      "Jazz Fusion,jazz_fusion.tsty,4/4,3,12,132,480,0,0,5",
      "Slow Shuffle 1,slow_shuffle_1.tsty,4/4,3,13,126,480,0,0,5",
      "Slow Shuffle 2,slow_shuffle_2.tsty,4/4,3,14,133,480,0,0,5",
      "Slow Swing,slow_swing.tsty,4/4,3,15,127,480,0,0,5",
      "American Jazz,american_jazz.tsty,4/4,3,16,134,480,0,0,5",
      "Mambo Standard,mambo_standard.tsty,4/4,4,0,104,480,0,1,0",
      "Bossanova 1,bossanova_1.tsty,4/4,4,1,111,480,0,0,5",
      "Bossanova 2,bossanova_2.tsty,4/4,4,2,105,480,0,0,5",
      "Merengue,merengue.tsty,4/4,4,3,112,480,0,0,5",
      "Beguine,beguine.tsty,4/4,4,4,106,480,0,0,5",
      "Samba,samba.tsty,4/4,4,5,113,480,0,0,5",
      "Bolero,bolero.tsty,4/4,4,6,107,480,0,0,5",
      "Salsa,salsa.tsty,4/4,4,7,106,1920,0,0,5",
      "New Beguine,new_beguine.tsty,4/4,4,8,108,480,0,0,5",
      "Double Bolero,double_bolero.tsty,4/4,4,9,115,480,0,0,5",
      "Fast Bossa,fast_bossa.tsty,4/4,4,10,109,480,0,0,5",
      "Gems Bossa 1,gems_bossa_1.tsty,4/4,4,11,116,480,0,0,5",
      "Gems Bossa 2,gems_bossa_2.tsty,4/4,4,12,110,480,0,0,5",
      "Latin Cha Cha,latin_cha_cha.tsty,4/4,4,13,104,480,0,0,5",
      "Lambada,lambada.tsty,4/4,4,14,111,480,0,0,5",
      "Cool Mambo,cool_mambo.tsty,4/4,4,15,105,480,0,0,5",
      "Menaito,menaito.tsty,4/4,4,16,112,480,0,0,5",
      "Samba Mosquito,samba_mosquito.tsty,4/4,4,17,106,480,0,0,5",
      "Pata Tap,pata_tap.tsty,4/4,4,18,113,480,0,0,5",
      "New Samba 1,new_samba_1.tsty,4/4,4,19,107,480,0,0,5",
      "New Samba 2,new_samba_2.tsty,4/4,4,20,114,480,0,0,5",
      "Slow Bossa,slow_bossa.tsty,4/4,4,21,108,480,0,0,5",
      "Saint anne Samba,saint_anne_samba.tsty,4/4,4,22,115,480,0,0,5",
      "Latin Napoletan,latin_napoletan.tsty,4/4,4,23,109,480,0,0,5",
      "Bachata 1,bachata_1.tsty,4/4,4,24,116,480,0,0,5",
      "Bachata 2,bachata_2.tsty,4/4,4,25,110,480,0,0,5",
      "Latin Beat Here,latin_beat_here.tsty,4/4,4,26,104,480,0,0,5",
      "Latin Baila Chica,latin_baila_chica.tsty,4/4,4,27,111,480,0,0,5",
      "Cumbia 1,cumbia_1.tsty,4/4,4,28,105,480,0,0,5",
      "Cumbia 2,cumbia_2.tsty,4/4,4,29,112,480,0,0,5",
      "Samba Rock,samba_rock.tsty,4/4,4,30,106,480,0,0,5",
      "Latin Rhumba,latin_rhumba.tsty,4/4,4,31,113,480,0,0,5",
      "Fast Bossa 2,fast_bossa_2.tsty,4/4,4,32,107,480,0,0,5",
      "Cai Merengue,cai_merengue.tsty,4/4,4,33,114,480,0,0,5",
      "Cai Rhumba,cai_rhumba.tsty,4/4,4,34,108,480,0,0,5",
      "Disco Mambo,disco_mambo.tsty,4/4,4,35,115,480,0,0,5",
      "Fast Salsa,fast_salsa.tsty,4/4,4,36,109,480,0,0,5",
      "Ice Cumbia,ice_cumbia.tsty,4/4,4,37,116,480,0,0,5",
      "Anima Latin,anima_latin.tsty,4/4,4,38,110,480,0,0,5",
      "Beat Midnight,beat_midnight.tsty,4/4,5,0,66,480,0,1,0",
      "Ballad slow,ballad_slow.tsty,4/4,5,1,73,480,0,0,5",
      "Ballad 80s,ballad_80s.tsty,4/4,5,2,67,480,0,0,5",
      "60s Medium,60s_medium.tsty,4/4,5,3,74,480,0,0,5",
      "Slow Rock,slow_rock.tsty,4/4,5,4,68,480,0,0,5",
      "Analog Ballad,analog_ballad.tsty,4/4,5,5,75,480,0,0,5",
      "12/8 Slow,12_8ballad.tsty,4/4,5,6,72,480,0,0,5",
      "Lento Ballad,amazingballad.tsty,4/4,5,7,50,480,0,0,5",
      "Fast Ballad,fast_ballad.tsty,4/4,5,8,70,480,0,0,5",
      "Ballad Beat,ballad_beat.tsty,4/4,5,9,77,480,0,0,5",
      "Angels Ballad,angels_ballad.tsty,4/4,5,10,71,480,0,0,5",
      "Standby Beat,standby_beat.tsty,4/4,5,11,78,480,0,0,5",
      "6/8 Hours,6_8_hours.tsty,6/8,5,12,72,480,0,0,5",
      "Rock Ballad,057_rock_ballad.tsty,4/8,5,13,70,480,0,0,5",
      "Folk Soft Rock,folk_soft_rock.tsty,4/4,5,14,73,480,0,0,5",
      "Soul Power,soul_power.tsty,4/4,6,0,90,480,0,1,0",
      "Moon Reggae,moon_reggae.tsty,4/4,6,1,97,480,0,0,5",
      "Funky Roxanne,funky_roxanne.tsty,4/4,6,2,91,480,0,0,5",
      "Electro Beat,electro_beat.tsty,4/4,6,3,98,480,0,0,5",
      "Standard Blues,standard_blues.tsty,4/4,6,4,92,480,0,0,5",
      "Rock and Blues,rock_and_blues.tsty,4/4,6,5,99,480,0,0,5",
      "Gospel Swing,gospel_swing.tsty,4/4,6,6,93,480,0,0,5",
      "Cool Funk,cool_funk.tsty,4/4,6,7,100,480,0,0,5",
      "Boogie,boogie.tsty,4/4,6,8,94,480,0,0,5",
      "Funky Beats,funky_beats.tsty,4/4,6,9,101,480,0,0,5",
      "Moving Town,moving_town.tsty,4/4,6,10,95,480,0,0,5",
      "New Reggae,new_reggae.tsty,4/4,6,11,102,480,0,0,5",
      "Rhythm and Ballad,rhythm_and_ballad.tsty,4/4,6,12,96,480,0,0,5",
      "Soul of Blues,soul_of_blues.tsty,4/4,6,13,90,480,0,0,5",
      "Electric Reggae,electric_reggae.tsty,4/4,6,14,97,480,0,0,5",
      "Funky Soul,funky_soul.tsty,4/4,6,15,91,480,0,0,5",
      "Liar Beats,liar_beats.tsty,4/4,6,16,98,480,0,0,5",
      "Anima Funk,anima_funk.tsty,4/4,6,17,92,480,0,0,5",
      "Shuffle Reaggae,shuffle_reaggae.tsty,4/4,6,18,99,480,0,0,5",
      "Fox Trot 1,fox_trot_1.tsty,4/4,7,0,106,480,0,1,0",
      "Fox Trot 2,fox_trot_2.tsty,4/4,7,1,113,480,0,0,5",
      "Tango Standard ,tango_standard.tsty,4/4,7,2,107,480,0,0,5",
      "Waltz 6/4 ,waltz_6_4.tsty,6/4,7,3,114,480,0,0,5",
      "Waltz Standard,waltz_standard.tsty,3/4,7,4,108,480,0,0,5",
      "Rhumba,rhumba.tsty,4/4,7,5,115,480,0,0,5",
      "Foxy Band,foxy_band.tsty,4/4,7,6,109,480,0,0,5",
      "Cha Cha,cha_cha.tsty,4/4,7,7,116,480,0,0,5",
      "Quill Tango,quill_tango.tsty,4/4,7,8,110,480,0,0,5",
      "Two Step,two_step.tsty,2/4,7,9,117,480,0,0,5",
      "Waltz Moderato,waltz_moderato.tsty,3/4,7,10,111,480,0,0,5",
      "Slow Pop Rhumba,slow_pop_rhumba.tsty,4/4,7,11,118,480,0,0,5",
      "Blue Beguine,blue_beguine.tsty,4/4,7,12,112,480,0,0,5",
      "Penguin Dance,penguin_dance.tsty,4/4,7,13,106,480,0,0,5",
      "Free Tango,free_tango.tsty,4/4,7,14,113,480,0,0,5",
      "Hustle 70's,hustle_70_s.tsty,4/4,7,15,107,480,0,0,5",
      "Country Pop,country_pop.tsty,4/4,8,0,112,480,0,1,0",
      "Country Rock,country_rock.tsty,4/4,8,1,119,480,0,0,5",
      "Country Shuffle 1 ,country_shuffle_1.tsty,4/4,8,2,113,480,0,0,5",
      "Country Shuffle 2 ,country_shuffle_2.tsty,4/4,8,3,120,480,0,0,5",
      "Slow Riding ,slow_riding.tsty,4/4,8,4,114,480,0,0,5",
      "All Country style ,all_country_style.tsty,4/4,8,5,121,480,0,0,5",
      "Folk Pop ,folk_pop.tsty,4/4,8,6,115,480,0,0,5",
      "Country Swing ,country_swing.tsty,4/4,8,7,122,480,0,0,5",
      "Band Grass,band_grass.tsty,4/4,8,8,116,480,0,0,5",
      "Country Rock New,country_rock_new.tsty,4/4,8,9,123,480,0,0,5",
      "Country 2/4,country_2_4.tsty,2/4,8,10,117,480,0,0,5",
      "Train Tempo,train_tempo.tsty,4/4,8,11,124,480,0,0,5",
      "Country Swing,country_swing_8.tsty,4/4,8,12,118,480,0,0,5",
      "Country Waltz,country_waltz.tsty,3/4,8,13,112,480,0,0,5",
      "Country K. medium,country_k_medium.tsty,4/4,8,14,119,480,0,0,5",
      "Waltzer Italian,waltzer_italian.tsty,3/4,9,0,120,480,0,1,0",
      "Flamenco,flamenco.tsty,4/4,9,1,127,480,0,0,5",
      "Tango Argentina,tango_argentina.tsty,4/4,9,2,121,480,0,0,5",
      "Polka,polka.tsty,2/4,9,3,128,480,0,0,5",
      "Charleston,charleston.tsty,4/4,9,4,122,480,0,0,5",
      "Jive,jive.tsty,4/4,9,5,129,480,0,0,5",
      "German March,german_march.tsty,2/4,9,6,123,480,0,0,5",
      "Boogie,boogie_9.tsty,4/4,9,7,130,480,0,0,5",
      "Grand Polka,grand_polka.tsty,2/4,9,8,124,480,0,0,5",
      "Orchestral Waltz,orchestral_waltz.tsty,3/4,9,9,131,480,0,0,5",
      "Italian Mazurka,italian_mazurka.tsty,3/4,9,10,125,480,0,0,5",
      "Musette Waltz,musette_waltz.tsty,3/4,9,11,132,480,0,0,5",
      "Quill Polka,quill_polka.tsty,2/4,9,12,126,480,0,0,5",
      "RagTime,ragtime.tsty,4/4,9,13,120,480,0,0,5",
      "Quill & Quaver,quill_and_quaver.tsty,4/4,9,14,127,480,0,0,5",
      "Orchestral March,orchestral_march.tsty,2/4,9,15,121,480,0,0,5",
      "Band Polka,band_polka.tsty,2/4,9,16,128,480,0,0,5",
      "Vienna Waltz,vienna_waltz.tsty,3/4,9,17,122,480,0,0,5",
      "Bavarian Polka,bavarian_polka.tsty,2/4,9,18,129,480,0,0,5",
      "Bella Ciao,bella_ciao.tsty,4/4,9,19,123,480,0,0,5",
      "Can Can,can_can.tsty,4/4,9,20,130,480,0,0,5",
      "Spanish Flamenco,spanish_flamenco.tsty,4/4,9,21,124,480,0,0,5",
      "Flamenco 3/4,flamenco_3_4.tsty,3/4,9,22,131,480,0,0,5",
      "House Groove,house_groove.tsty,4/4,10,0,118,480,0,1,0",
      "Dance 70,dance_70.tsty,4/4,10,1,125,480,0,0,5",
      "Disco Samba,disco_samba.tsty,4/4,10,2,119,480,0,0,5",
      "Disco 80s,disco_80s.tsty,4/4,10,3,126,480,0,0,5",
      "Hop Hip,hop_hip.tsty,4/4,10,4,120,480,0,0,5",
      "Soft Dance,soft_dance.tsty,4/4,10,5,127,480,0,0,5",
      "Dance 90,dance_90.tsty,4/4,10,6,121,480,0,0,5",
      "Reggaeton,reggaeton.tsty,4/4,10,7,128,480,0,0,5",
      "Gipsy Dance,gipsy_dance.tsty,4/4,10,8,122,480,0,0,5",
      "Macarena Mix,macarena_mix.tsty,4/4,10,9,129,480,0,0,5",
      "Despa Rhythm,despa_rhythm.tsty,4/4,10,10,123,480,0,0,5",
      "Bomb! Dance,bomb_dance.tsty,4/4,10,11,130,480,0,0,5",
      "Dance Merengue,dance_merengue.tsty,4/4,10,12,124,480,0,0,5",
      "YM Cool Dance 78,ym_cool_dance_78.tsty,4/4,10,13,118,480,0,0,5",
      "Dance Hall,dance_hall.tsty,4/4,10,14,125,480,0,0,5",
      "Kizomba,kizomba.tsty,4/4,10,15,119,480,0,0,5",
      "Funks Town,funks_town.tsty,4/4,10,16,126,480,0,0,5",
      "Funks UpTown,funks_uptown.tsty,4/4,10,17,120,480,0,0,5",
      "Dance 2000,dance_2000.tsty,4/4,10,18,127,480,0,0,5",
      "Dance 2001,dance_2001.tsty,4/4,10,19,121,480,0,0,5",
      "Dance Electro,dance_electro.tsty,4/4,10,20,128,480,0,0,5",
      "M-Dance,m_dance.tsty,4/4,10,21,122,480,0,0,5",
      "Dance Lolita,dance_lolita.tsty,4/4,10,22,129,480,0,0,5",
      "Latin Dance Loud,latin_dance_loud.tsty,4/4,10,23,123,480,0,0,5",
      "When Dance,when_dance.tsty,4/4,10,24,130,480,0,0,5",
      "Danza del Sol,danza_del_sol.tsty,4/4,10,25,124,480,0,0,5",
      "Tick Tack,tick_tack.tsty,4/4,10,26,118,480,0,0,5",
      "Jerus Dance,jerus_dance.tsty,4/4,10,27,125,480,0,0,5",
      "Hello Hand Dance,hello_hand_dance.tsty,4/4,10,28,119,480,0,0,5",
      "House & Funk,house_and_funk.tsty,4/4,10,29,126,480,0,0,5",
      "Limbo Rock,limbo_rock.tsty,4/4,11,0,106,480,0,1,0",
      "Hully Gully,hully_gully.tsty,4/4,11,1,113,480,0,0,5",
      "Cajun,cajun.tsty,4/4,11,2,107,480,0,0,5",
      "Soukous,soukous.tsty,4/4,11,3,114,480,0,0,5",
      "Modern Enka,modern_enka.tsty,4/4,11,4,108,480,0,0,5",
      "Keroncn,keroncn.tsty,4/4,11,5,115,480,0,0,5",
      "Turkish,turkish.tsty,4/4,11,6,109,480,0,0,5",
      "Tarantella,tarantella.tsty,4/4,11,7,116,480,0,0,5",
      "Hully Dance,hully_dance.tsty,4/4,11,8,110,480,0,0,5",
      "Indian Pop 1,indian_pop_1.tsty,4/4,11,9,117,480,0,0,5",
      "Indian Pop 2,indian_pop_2.tsty,4/4,11,10,111,480,0,0,5",
      "Zydeco,zydeco.tsty,4/4,11,11,118,480,0,0,5",
      "Arrocha 1,arrocha_1.tsty,4/4,11,12,112,480,0,0,5",
      "Arrocha 2,arrocha_2.tsty,4/4,11,13,106,480,0,0,5",
      "Axe 1,axe_1.tsty,4/4,11,14,113,480,0,0,5",
      "Axe 2,axe_2.tsty,4/4,11,15,107,480,0,0,5",
      "Brazil Bolero,brazil_bolero.tsty,4/4,11,16,114,480,0,0,5",
      "Forro,forro.tsty,4/4,11,17,108,480,0,0,5",
      "Xote 1,xote_1.tsty,4/4,11,18,115,480,0,0,5",
      "Xote 2,xote_2.tsty,4/4,11,19,109,480,0,0,5",
      "Pizzica Salentina,pizzica_salentina.tsty,4/4,11,20,116,480,0,0,5",
      "Tarantella Napoli,013_napoli_tarantella_t128.tsty,4/4,11,21,165,480,0,0,5",
      "Songo,songo.tsty,4/4,11,22,117,480,0,0,5",
      "Tamurriata Black,tamurriata_black.tsty,4/4,11,23,111,480,0,0,5",
      "Forrò Brazilian,047_forro2.tsty,4/4,11,24,95,120,0,0,5",
      "Guaguancò,guaguanco.tsty,4/4,11,25,112,480,0,0,5",
      "Dangdut,dangdut.tsty,4/4,11,26,106,480,0,0,5",
      "Mexican Waltzer,mexican_waltzer.tsty,3/4,11,27,113,480,0,0,5",
      "African Boomba,african_boomba.tsty,4/4,11,28,107,480,0,0,5",
      "Cafe Cubano,cafe_cubano.tsty,4/4,11,29,114,480,0,0,5",
};

std::vector<std::string> SplitCommas(const std::string& line) {
  std::vector<std::string> out;
  size_t from = 0;
  for (size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1) out.push_back(line.substr(from, at - from));
  out.push_back(line.substr(from));
  return out;
}

}  // namespace

StyleListType& StyleList() {
  static StyleListType list;
  return list;
}

void FillStyleList() {
  StyleListType& list = StyleList();
  list.fill(std::string());
  size_t i = 0;
  for (const char* line : kBuiltInStyles) list[i++] = line;
}

StyleTableType& StyleTable() {
  static StyleTableType table;
  return table;
}

bool LoadStyleTable() {
  FillStyleList();
  ReadStyleList();
  return true;
}

void ReadStyleList() {
  for (const std::string& line : StyleList()) {
    if (line.empty()) continue;
    const std::vector<std::string> f = SplitCommas(line);
    if (f.size() < 10) continue;
    const int group = std::atoi(f[3].c_str()), slot = std::atoi(f[4].c_str());
    if (group < 0 || group >= kStyleGroups || slot < 0 || slot >= kStyleSlots) continue;
    StyleEntry& e = StyleTable()[group][slot];
    e.Name = f[0];
    e.File = f[1];
    e.TimeSig = f[2];
    e.SlotNo = static_cast<uint8_t>(slot);
    e.Tempo = std::atoi(f[5].c_str());
    e.Resolution = std::atoi(f[6].c_str());
    e.Flag1 = f[7] != "0";
    e.Flag2 = f[8] != "0";
    e.Extra = static_cast<int16_t>(std::atoi(f[9].c_str()));
  }
}

const std::array<std::string, kStyleGroupButtons>& DrummerGroupCaptions() {
  static const std::array<std::string, kStyleGroupButtons> captions = {
      "Metronome", "Pop", "Rock", "Jazz", "Latin", "Ballad", "Rhytm and Blues", "Ballrom", "Country",
      "Traditional", "Dance", "World"};
  return captions;
}

const std::array<std::string, kStyleGroupButtons>& SelectorGroupCaptions() {
  static const std::array<std::string, kStyleGroupButtons> captions = {
      "Metronome", "Pop", "Rock", "Jazz", "Latin", "Ballad", "Rhythm && B.", "Ballrom", "Country",
      "Traditional", "Dance", "World"};
  return captions;
}

std::string StyleFilePath(const std::string& file) { return os::ProgramFolder() + "/res/styles/" + file; }

int TimeSigBeats(const std::string& timeSig) { return std::atoi(timeSig.c_str()); }

}  // namespace tb
