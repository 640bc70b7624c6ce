# The user's options file ($QUORLANE_OPTIONS) is the user's: a command that
# writes settings into it (set_brennic_lib_options, which also writes the
# device a new project set) changes the lines of those settings in place,
# adds new ones at the end, and keeps every other line (comments, blank
# lines, their order, settings the shell does not know) byte for byte.
source [file join [file dirname [info script]] lib scenario.tcl]

set original [join {
    "# My settings for quorlane."
    ""
    "# The watcher looks twice a second."
    "IDE_TIMER_INTERVAL = 500"
    ""
    "# My last device, by hand:"
    "FAM=ZX7"
    "   DIE   =   zx7_50"
    "MY_OWN_TOOL = /opt/tool   "
    "# the end"
} \n]\n
write_file my_options $original
set env(QUORLANE_OPTIONS) [file join [pwd] my_options]

proc show_options {} {
    puts "--- my_options, line by line (| marks each line's end):"
    foreach line [split [string trimright [read_file my_options] \n] \n] { puts "$line|" }
}

puts "--- a new project, and a library path of the user's own"
run_shell c {
    new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_25 -package fg256
    set_brennic_lib_options -use_default_sim_path FALSE -sim_path /opt/sim/zx3
}
show_options
set text [read_file my_options]
puts "the user's lines before the device stand as they were: [string match "[string range $original 0 [string first FAM= $original]-1]*" $text]"

puts "--- another path: its line changes where it stands; the open adds nothing of its own"
set before [split [string trimright [read_file my_options] \n] \n]
run_shell c {
    open_project alu/alu.prj
    set_brennic_lib_options -use_default_sim_path FALSE -sim_path /opt/sim/zx3-new
}
set after [split [string trimright [read_file my_options] \n] \n]
foreach old $before new [lrange $after 0 [llength $before]-1] { if {$old ne $new} { puts "  $old\n  -> $new" } }
set added [lrange $after [llength $before] end]
puts "  added: [expr {$added eq {} ? {nothing} : $added}]"
