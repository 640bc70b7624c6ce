# What the scenario scripts share: running a command as a user would and
# saying how it went, and reading and writing the files they look at.

# Runs the script in the caller's scope: "done", or "refused:" and why.
proc try {script} {
    if {[catch {uplevel 1 $script} message]} { puts "refused: $message" } else { puts "done" }
}
proc read_file {name} { set f [open $name]; set text [read $f]; close $f; return $text }
proc write_file {name text} {
    file mkdir [file dirname $name]
    set f [open $name w]; puts -nonewline $f $text; close $f
}
# Writes the text's characters as bytes, line ends as given.
proc write_binary {name text} {
    file mkdir [file dirname $name]
    set f [open $name w]; fconfigure $f -translation binary; puts -nonewline $f $text; close $f
}
# Moves a file's time ahead, so that an edit within the same second shows.
proc touch {name seconds} { file mtime $name [expr {[clock seconds] + $seconds}] }
# The lines of a LIST block of the project alu/alu.prj, on one line.
proc show_list {name} {
    set lines [split [read_file alu/alu.prj] \n]
    set first [lsearch $lines "LIST $name"]
    set last [lsearch -start $first $lines ENDLIST]
    puts "  [join [lrange $lines [expr {$first + 1}] [expr {$last - 1}]] {, }]"
}
# Runs this scenario again in a shell of its own, with env($var) set to
# `value` so that the second run knows it is one; prints what that run
# printed and answers whether it failed. Settings read when the shell
# starts (the options file, the suite's folder) need a shell started anew.
proc run_again {var value} {
    set ::env($var) $value
    set failed [catch {exec [info nameofexecutable] [info script] 2>@1} output]
    puts $output
    return $failed
}
# `text` with the writer in the name of each rescue file (the process that
# wrote it: its id, start, boot and machine) shown as <writer>.
proc mask_rescue_writers {text} {
    regsub -all {\.[0-9]+-[0-9]+-[0-9a-f]{8}-[0-9a-f]{8}-([0-9]+)\.rescue} $text {.<writer>-\1.rescue}
}
# Runs `commands` in a shell of its own, `how` they come: as a script file
# ("script"), piped in ("piped") or with -c ("c"); prints what that shell
# printed (the writers of rescue files masked) and its exit status.
proc run_shell {how commands} {
    switch $how {
        script { write_file session.tcl $commands; set words [list session.tcl] }
        piped { set words [list << $commands] }
        c { set words [list -c $commands] }
    }
    set status 0
    if {[catch {exec [info nameofexecutable] {*}$words 2>@1} output options]} {
        set code [dict get $options -errorcode]
        set status [expr {[lindex $code 0] eq "CHILDSTATUS" ? [lindex $code 2] : $code}]
        regsub {\n?child process exited abnormally$} $output {} output
    }
    if {$output ne ""} { puts [mask_rescue_writers $output] }
    puts "exit status $status"
}
# Adds `line` (KEY="value") to the entry of the member file `name` (relative
# to the project folder) in the project file `project`, as the suite's
# design environment writes it; the project must be closed meanwhile.
proc add_member_line {project name line} {
    set lines [split [read_file $project] \n]
    set at [lsearch -exact $lines "VALUE \"<project>/$name,hdl\""]
    if {$at < 0} { error "$name is no HDL member of $project" }
    write_file $project [join [linsert $lines [expr {$at + 1}] $line] \n]
}
# Puts the tool profiles `profiles` into the project file `project`, as the
# suite's design environment keeps them; the project must be closed
# meanwhile. Each profile is a list: its tool kind's keyword as the file
# stores it (ideSYNTHESIS, ideARM, ...), its tool and its executable.
proc set_profiles {project profiles} {
    set block "LIST Profiles\n"
    foreach profile $profiles {
        lassign $profile type tool location
        append block "Type=$type\nProfile=$tool profile\nTool=$tool\nLocation=$location\n"
        append block "AdditionalParameter=\nBatch=false\nEndProfile\n"
    }
    set text [read_file $project]
    set at [string first "LIST Profiles\n" $text]
    set end [string first "ENDLIST\n" $text $at]
    if {$at < 0 || $end < 0} { error "$project has no list of profiles" }
    write_file $project [string replace $text $at [expr {$end - 1}] $block]
}
# Writes an executable shell script.
proc write_tool {name lines} {
    write_file $name "[join [linsert $lines 0 {#!/bin/sh}] \n]\n"
    file attributes $name -permissions 0755
}
# Runs this scenario again in a shell started with the options file
# `options` (settings read when the shell starts), with env($var) set so
# that the second run knows it is one; ends this run with that run's
# status. Nothing in the second run.
proc with_options {var options} {
    if {[info exists ::env($var)]} return
    write_file options $options
    set ::env(QUORLANE_OPTIONS) [file join [pwd] options]
    exit [run_again $var 1]
}
# Saves the project `project` and shows its member files as the file
# lists them, each with the file it belongs to and its read-only mark.
proc show_members {{project alu/alu.prj}} {
    save_project
    set inside 0
    foreach line [split [read_file $project] \n] {
        if {$line eq "LIST FileManager"} { set inside 1 } elseif {$line eq "ENDLIST"} { set inside 0 }
        if {!$inside} continue
        if {[string match {VALUE "*} $line]} { puts -nonewline "  [string range $line 7 end-1]" }
        if {[string match {PARENT=*} $line]} { puts -nonewline " of [file tail [string range $line 8 end-1]]" }
        if {$line eq {IS_READONLY="TRUE"}} { puts -nonewline " read-only" }
        if {$line eq "ENDFILE"} { puts "" }
    }
}
# Saves the project `project` and shows its HDL sources as the file lists them.
proc show_hdl_members {{project alu/alu.prj}} {
    save_project
    foreach line [split [read_file $project] \n] {
        if {[regexp {^VALUE "([^,]+),hdl"} $line -> name]} { puts "  $name" }
    }
}
# Closes the project alu/alu.prj, opens it again and shows its design and
# its whole project file as saved; the project stays open.
proc show_reopened {} {
    try {close_project}
    try {open_project alu/alu.prj}
    puts [dump_all_modules -tree true]
    try {save_project}
    foreach line [split [string trim [read_file alu/alu.prj]] \n] { puts "  $line" }
}
# Saves, opens the project `project` again and saves: whether the two
# saves wrote the same bytes.
proc round_trip {{project alu.prj}} {
    save_project
    set saved [read_file $project]
    close_project
    open_project $project
    save_project
    puts "  saved, opened and saved again: [expr {$saved eq [read_file $project] ? {the same file} : {a different file}}]"
}
# The lines of the list `was` that `is` holds fewer times ("lost") and
# those it holds more times ("new"), one a line, each as often as it went
# or came.
proc show_changed_lines {was is} {
    set counts [dict create]
    foreach line $was { dict incr counts $line 1 }
    foreach line $is { dict incr counts $line -1 }
    foreach line $was {
        if {[dict get $counts $line] > 0} {
            puts "    lost: $line"
            dict incr counts $line -1
        }
    }
    foreach line $is {
        if {[dict get $counts $line] < 0} {
            puts "    new:  $line"
            dict incr counts $line 1
        }
    }
}
# What a shell started on a pipe (`child`) printed, once it ended.
proc ended {child} {
    fconfigure $child -blocking 1
    set output [read $child]
    catch {close $child}
    return $output
}
# Lets the shell's file watcher run a few checks (at its short pace).
proc wait_for_checks {{ms 150}} {
    after $ms {set ::waited 1}
    vwait ::waited
}
# Page `number` of schematic `title` in `folder` (its sch and wir folders),
# whose netlist places the VHDL units `units`.
proc schematic_page {folder title number units} {
    write_file $folder/sch/$title.$number "schematic $title, page $number\n"
    set netlist ""
    set instance 0
    foreach unit $units { append netlist "AS [incr instance] VHDL=$unit\n" }
    set instance 0
    foreach unit $units { append netlist "I [incr instance] $unit 1 0 0\n" }
    write_file $folder/wir/$title.$number $netlist
}
# A VHDL entity `name` with one port, its architecture using `sub` when given.
proc vhdl_unit {name sub} {
    set text "entity $name is port (p : in bit); end;\narchitecture rtl of $name is\nbegin\n"
    if {$sub ne ""} { append text "  u : entity work.$sub port map (p);\n" }
    return "${text}end;\n"
}
# The sources of a design whose unit mid two files define, in src/: top.vhd
# (top, using mid), mid.vhd (mid alone), z_mid.vhd (mid, using leaf) and
# leaf.vhd.
proc write_mid_twice {} {
    write_file src/top.vhd [vhdl_unit top mid]
    write_file src/mid.vhd [vhdl_unit mid ""]
    write_file src/z_mid.vhd [vhdl_unit mid leaf]
    write_file src/leaf.vhd [vhdl_unit leaf ""]
}
# Saves the project alu.prj (the current folder's) and prints the stimulus
# list of each unit, as the project file holds it: a unit is named "unit"
# (of "work") or "unit::library"; one with nothing saved shows {}.
proc show_stimulus_lists {units} {
    save_project
    set lines [split [read_file alu.prj] \n]
    foreach unit $units {
        set key [expr {[string match *::* $unit] ? $unit : "${unit}::work"}]
        set names {}
        set at [lsearch -exact $lines "LIST \"$key\""]
        if {$at >= 0} {
            set list [lsearch -start $at -exact $lines "LIST AssociatedStimulus"]
            set end [lsearch -start $at -exact $lines ENDLIST]
            if {$list >= 0 && $list < $end} {
                for {set line [expr {$list + 1}]} {[lindex $lines $line] ne "ENDLIST"} {incr line} {
                    regexp {^VALUE "<project>/stimulus/([^,]+),} [lindex $lines $line] -> name
                    lappend names $name
                }
            }
        }
        puts "  $unit: {$names}"
    }
}
# Prints the view states (ide... lines) the project alu.prj, as last saved,
# holds for each unit, named "unit" (of "work") or "unit::library".
proc show_view_states {units} {
    set lines [split [read_file alu.prj] \n]
    set states [lrange $lines [lindex [lsearch -exact -all $lines "LIST ProjectState5.1"] end] end]
    foreach unit $units {
        set key [expr {[string match *::* $unit] ? $unit : "${unit}::work"}]
        set at [lsearch -exact $states "LIST \"$key\""]
        if {$at < 0} { puts "  $unit: no view holds anything"; continue }
        set depth 0
        foreach line [lrange $states $at end] {
            if {[string match "LIST *" $line]} { incr depth } elseif {$line eq "ENDLIST"} { incr depth -1 }
            if {[string match ide* $line]} { puts "  $unit: $line" }
            if {$depth == 0} break
        }
    }
}
# Closes the project alu, whose folder is the current one, and removes it,
# for the next part of a session.
proc drop_project {} {
    try {close_project}
    cd ..
    file delete -force alu
}
# Prints the design.
proc show_design {} { puts [dump_all_modules -tree true] }
# Prints the design, each line indented, as a block of a step's output.
proc show_design_indented {} {
    foreach line [split [string trimright [dump_all_modules -tree true] \n] \n] { puts "  $line" }
}
# Prints the design and, from the project alu.prj of the current folder
# saved, the definitions chosen for units that several files define.
proc show_design_and_chosen {} {
    show_design
    show_chosen
}
# Prints, from the project alu.prj of the current folder saved, the
# definitions chosen for units that several files define.
proc show_chosen {} {
    save_project
    set lines [split [read_file alu.prj] \n]
    set first [lsearch $lines "LIST UsedFile"]
    set last [lsearch -start $first $lines ENDLIST]
    puts "  chosen: [join [lrange $lines [expr {$first + 1}] [expr {$last - 1}]] {, }]"
}

# Writes the sources of a choice between two definitions of a unit: top
# uses mid, which src/alt_mid.vhd (using leaf) and src/mid.vhd both define.
proc write_choice_sources {} {
    write_file src/top.vhd [vhdl_unit top mid]
    write_file src/alt_mid.vhd [vhdl_unit mid leaf]
    write_file src/mid.vhd [vhdl_unit mid ""]
    write_file src/leaf.vhd [vhdl_unit leaf ""]
}
# Prints the design, then whether an open of the project alu.prj saved at
# once gives the same design and, saved again, the same project file.
proc design_and_open {} {
    set design [dump_all_modules -tree true]
    puts $design
    save_project
    set saved [read_file alu.prj]
    close_project
    open_project alu.prj
    save_project
    puts "  opened: [expr {$design eq [dump_all_modules -tree true] ? {the same design} : {another design}}],\
        [expr {$saved eq [read_file alu.prj] ? {the same project file} : {another project file}}]"
}

# Prints the design, whether a close and an open give the same design and
# project file, and the chosen definitions.
proc design_open_and_chosen {} {
    design_and_open
    show_chosen
}
# Saves the project alu.prj (the current folder's) and prints the root its
# file names.
proc show_root_line {} {
    save_project
    puts "  root: [lsearch -inline [split [read_file alu.prj] \n] {KEY ActiveRoot *}]"
}
# Saves the project alu.prj (the current folder's) and prints each line of
# its file that names a file (its VALUE lines).
proc show_value_lines {} {
    save_project
    foreach line [split [read_file alu.prj] \n] {
        if {[string match {VALUE "*} $line]} { puts "  $line" }
    }
}

# Saves the project `project` and shows the names of its member files as
# its file list stores them, one a line.
proc show_member_names {{project alu.prj}} {
    save_project
    set inside 0
    foreach line [split [read_file $project] \n] {
        if {$line eq "LIST FileManager"} { set inside 1 } elseif {$line eq "ENDLIST"} { set inside 0 }
        if {$inside && [regexp {^VALUE "([^"]+)"} $line -> name]} { puts "  $name" }
    }
}

# The lines of the project file alu/alu.prj that name a file of the
# project folder, as last written.
proc member_values {} { lsearch -all -inline [split [read_file alu/alu.prj] \n] {VALUE "<project>*} }
# The lines of the list of files of the project file alu/alu.prj that name
# a file, as last written.
proc file_list_values {} {
    set lines [split [read_file alu/alu.prj] \n]
    set first [lsearch $lines "LIST FileManager"]
    set last [lsearch -start $first $lines ENDLIST]
    return [lsearch -all -inline [lrange $lines $first $last] {VALUE *}]
}
# The line of the project file alu/alu.prj that says the release that wrote it.
proc release_line {} { lsearch -inline [split [read_file alu/alu.prj] \n] {KEY SOLVATO*} }
# The backups of project files in alu/, by name, or "none".
proc backups {} {
    set found [lsort [glob -nocomplain -tails -directory alu *.bak]]
    expr {$found eq "" ? "none" : $found}
}
# The files below a folder, with a checksum of each.
proc sums {folder} {
    set out {}
    foreach file [lsort [exec find $folder -type f]] { lappend out [lindex [exec md5sum $file] 0] $file }
    return $out
}
# What stands at `name`, a file or a link, and the first line it reads.
proc show_file_head {name} {
    puts "  $name: [file type $name], [string trim [lindex [split [read_file $name] \n] 0]]"
}

# Every file below `folder`, with its bytes, and every symbolic link there
# with its text: two snapshots are equal when nothing below the folder was
# written, deleted or replaced.
proc snapshot {folder} {
    set out {}
    foreach path [lsort [glob -nocomplain -directory $folder * .*]] {
        if {[file tail $path] in {. ..}} continue
        if {[file type $path] eq "link"} {
            lappend out [list $path link [file readlink $path]]
        } elseif {[file isdirectory $path]} {
            lappend out {*}[snapshot $path]
        } else {
            lappend out [list $path file [read_file $path]]
        }
    }
    return $out
}

# The names below `folder`, hidden ones included, in order: a folder's
# names after it ("hdl/alu.vhd"), an empty folder with a trailing "/", a
# symbolic link with "->" and its text, and a temporary of the system's
# writers as "<temporary>" (its name holds its writer's process).
proc names_below {folder} {
    set out {}
    foreach entry [lsort [glob -nocomplain -directory $folder * .*]] {
        set name [file tail $entry]
        if {$name in {. ..}} continue
        if {[regexp {^\..*\.tmp$} $name]} { set name <temporary> }
        if {[file type $entry] eq "link"} { lappend out "$name->[file readlink $entry]"; continue }
        if {![file isdirectory $entry]} { lappend out $name; continue }
        set below [names_below $entry]
        if {$below eq ""} { lappend out $name/ }
        foreach sub $below { lappend out $name/$sub }
    }
    return $out
}

# Prints the list of files each unit of `units` passes to synthesis and to
# simulation, as the self-test tells it when it is given a list that is not
# the unit's: one line a unit and tool, the files in their order.
proc show_tool_lists {units} {
    foreach unit $units {
        foreach tool {synthesis simulation} {
            if {![catch {test_organize_sources -tool $tool -module $unit -file nosuch.vhd} message]} {
                puts "  $unit, $tool: the self-test passed with a file not in the project"
            } elseif {[regexp {but '(.*)'\.$} $message -> list]} {
                set names {}
                foreach name [split [string trim $list] \n] { lappend names [file tail $name] }
                puts "  $unit, $tool: [join $names { }]"
            } else {
                puts "  $unit, $tool: $message"
            }
        }
    }
}
# The design and the tools' lists of `units`, as one text.
proc design_and_lists {units} {
    set out [dump_all_modules -tree true]
    foreach unit $units {
        foreach tool {synthesis simulation} {
            catch {test_organize_sources -tool $tool -module $unit -file nosuch.vhd} message
            append out "\n$unit $tool: $message"
        }
    }
    return $out
}
# Prints the design and the tools' lists of `units`, then whether a close
# and an open of the saved project alu.prj (the current folder's) give the
# same; the project stays open.
proc lists_and_reopen {units} {
    puts [dump_all_modules -tree true]
    show_tool_lists $units
    set before [design_and_lists $units]
    close_project
    open_project alu.prj
    puts "  opened again: [expr {$before eq [design_and_lists $units] ? {the same design and lists} : {another design or other lists}}]"
    if {$before ne [design_and_lists $units]} {
        puts [dump_all_modules -tree true]
        show_tool_lists $units
    }
}
# A home of the user's for the scenario, under its folder: HOME names it,
# and it holds a few files of the user's own. Its files, as `home_files`
# snapshots them, must come out of a scenario as they went in.
proc make_fake_home {} {
    set ::env(HOME) [file join [pwd] home]
    write_file home/.bashrc "alias ls='ls -F'\n"
    write_file home/.vimrc "set number\n"
    write_file home/.ssh/id_rsa "-----BEGIN OPENSSH PRIVATE KEY----- the user's key\n"
    write_file home/ip/secret_pkg.vhd "package secret_pkg is\n constant key : integer := 42;\nend package;\n"
    file attributes home/.ssh/id_rsa -permissions 0600
}
# Everything of the fake home but its folder of projects: names, kinds,
# link texts, bytes and permissions.
proc home_files {} {
    set out {}
    foreach entry [snapshot home] {
        set path [lindex $entry 0]
        if {[string match home/projects/* $path]} continue
        lappend out [linsert $entry end [file attributes $path -permissions]]
    }
    return $out
}
# Runs the script `script` in a shell of its own whose files may not grow
# past `blocks` blocks of 512 bytes, stopped at its first write past that:
# the shell itself fails such a write and goes on, so a debugger holds it
# at the write's signal and kills it there, as a shell killed amid its
# writes leaves them. Says how the shell ended.
proc run_stopped_at_limit {blocks script} {
    set shell [info nameofexecutable]
    catch {exec sh -c "ulimit -f $blocks; exec gdb -q -batch -nx -ex {handle SIGXFSZ stop print nopass}\
        -ex run -ex kill --args \"\$0\" \"\$1\" 2>&1" $shell $script} output
    expr {[string match "*received signal SIGXFSZ*" $output] ? "stopped at its first write past the limit" : $output}
}
# The names in a zip archive, from its central directory.
proc zip_names {archive} {
    set f [open $archive rb]; set data [read $f]; close $f
    set names {}
    set at [string first "PK\x01\x02" $data]
    while {$at >= 0} {
        binary scan $data @[expr {$at + 28}]sususu length extra comment
        lappend names [string range $data [expr {$at + 46}] [expr {$at + 45 + $length}]]
        set at [string first "PK\x01\x02" $data [expr {$at + 46 + $length + $extra + $comment}]]
    }
    return $names
}

# The list that the self-test `command` (test_organize_sources -tool ...
# -module ..., test_associate_stimulus -module ...) compares with, as the
# shell says it, on one line; the message itself when it says no list.
proc self_test_list {command} {
    catch {{*}$command -file <project>/no/such.vhd} message
    regexp {but '(.*)'\.$} $message -> message
    return [join [split [string trim $message] \n] { }]
}
