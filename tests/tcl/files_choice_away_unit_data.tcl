# The file chosen for a unit leaves the disk (a file of the project
# folder, or a link that breaks) and a file refused for the unit defines it
# meanwhile: the unit keeps what the project holds of it
# (its source list for synthesis, its test bench), as an open of the saved
# project and a refresh give it, and keeps it when the chosen file is back.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options FILES_CHOICE_AWAY_DATA_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"
proc lists {} {
    puts "  test_organize_sources: [self_test_list {test_organize_sources -tool synthesis -module mid}]"
    puts "  test_associate_stimulus: [self_test_list {test_associate_stimulus -module mid}]"
}
proc state {} {
    lists
    design_and_open
    show_chosen
}

write_choice_sources
write_file src/tb_mid.vhd [vhdl_unit tb_mid mid]
write_file shared/mid_link.vhd [vhdl_unit mid leaf]

puts "--- alt_mid.vhd chosen for mid, mid.vhd refused; mid has its own synthesis list and a test bench"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/alt_mid.vhd ../src/leaf.vhd}}
try {import_files -hdl_source ../src/mid.vhd}
try {import_files -stimulus ../src/tb_mid.vhd}
try {set_root top}
try {organize_sources -tool synthesis -module mid -file hdl/mid.vhd -file hdl/leaf.vhd -file hdl/alt_mid.vhd -use_default false}
try {associate_stimulus -module mid -file stimulus/tb_mid.vhd}
state

puts "--- alt_mid.vhd leaves the disk: mid.vhd defines mid, which keeps its list and test bench"
file rename hdl/alt_mid.vhd hdl/alt_mid.away
wait_for_checks
state
try {refresh}
state

puts "--- alt_mid.vhd is back: it defines mid, with the same list and test bench"
file rename hdl/alt_mid.away hdl/alt_mid.vhd
wait_for_checks
state

puts "--- a link that defines mid is chosen, then breaks: alt_mid.vhd defines mid, with the same list and test bench"
try {create_links -hdl_source ../shared/mid_link.vhd}
try {use_source_file -file ../shared/mid_link.vhd -module mid}
lists
file rename ../shared/mid_link.vhd ../shared/mid_link.away
wait_for_checks
state
puts "--- the link is back: it defines mid, with the same list and test bench"
file rename ../shared/mid_link.away ../shared/mid_link.vhd
wait_for_checks
state
try {close_project}
