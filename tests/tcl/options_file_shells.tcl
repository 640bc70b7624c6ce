# Shells that write settings into one options file at the same time keep
# each other's: a shell that saves takes the file's lock and merges its own
# settings into the file as the shell before it left it, so that none puts
# back an older value of another's. Four shells, each with a project of its
# own device, set their own library path again and again, all at once;
# before each change a shell reads the file and checks that it still holds
# the path it set last.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file my_options "# Shared by four shells.\n"
set env(QUORLANE_OPTIONS) [file join [pwd] my_options]
set rounds 25
# Each shell: its project's name, language, device, and the setting it writes.
set shells {
    {zx3vhdl VHDL ZX3 zx3_25 fg256 IDE_MODELSIM_USER_VHDL_LIB_LOC_ZX3}
    {zx7vlog VERILOG ZX7 zx7_50 fg484 IDE_MODELSIM_USER_VLOG_LIB_LOC_ZX7}
    {tn4vhdl VHDL TN4 tn4_15 cs64 IDE_MODELSIM_USER_VHDL_LIB_LOC_TN4}
    {tn4vlog VERILOG TN4 tn4_15 cs64 IDE_MODELSIM_USER_VLOG_LIB_LOC_TN4}
}
write_file session.tcl {
    lassign $argv name hdl family die package key rounds count
    proc value_of {key} {
        set f [open $::env(QUORLANE_OPTIONS)]
        set text [read $f]
        close $f
        if {[regexp -line "^$key = (.*)\$" $text -> value]} { return $value }
        return "(none)"
    }
    new_project -location $name -name $name -hdl $hdl -family $family -die $die -package $package
    # All start their changes together, once every project is made.
    close [open ready.$name w]
    while {[llength [glob -nocomplain ready.*]] < $count} { after 5 }
    set lost {}
    set last ""
    for {set round 1} {$round <= $rounds} {incr round} {
        set now [value_of $key]
        if {$last ne "" && $now ne $last} { lappend lost "$last became $now" }
        set last /opt/sim/$name/$round
        set_brennic_lib_options -use_default_sim_path FALSE -sim_path $last
    }
    puts "RESULT $name: [llength $lost] of $rounds paths lost[expr {$lost eq {} ? {} : ": [join $lost {; }]"}]"
    close_project
}

puts "--- four shells, $rounds changes each, at once"
set runs {}
foreach shell $shells {
    lappend runs [open |[list [info nameofexecutable] session.tcl {*}$shell $rounds [llength $shells] 2>@1] r]
}
foreach run $runs shell $shells {
    set output [read $run]
    set status [expr {[catch {close $run}] ? "failed" : "ended"}]
    foreach line [split $output \n] { if {[string match "RESULT *" $line]} { puts "  [string range $line 7 end]" } }
    puts "  the [lindex $shell 0] shell $status"
}
puts "--- the file keeps each shell's last path, once"
set text [read_file my_options]
foreach shell $shells {
    set key [lindex $shell 5]
    puts "  $key: [regexp -all -line -inline "^$key = .*\$" $text]"
}
puts "  the user's first line stands: [string match "# Shared by four shells.\n*" $text]"
set left [glob -nocomplain -tails -directory [pwd] my_options?* .my_options*]
puts "  a lock or a temporary left beside it: [expr {$left eq {} ? {none} : $left}]"
